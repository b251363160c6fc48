// The pager on a 25-row screen model with scripted keys: pages and pauses,
// previous page, nonstop, stop, quit and Esc at each prompt, the prompts'
// texts and colours, the file introductions and the END OF FILE bars. A
// run that ends waiting at a prompt (the script has no key left) leaves the
// screen as the user would see it at that prompt.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "console/Messages.h"
#include "tests/support/FakeHost.h"
#include "tests/viewer/DisplayFiles.h"
#include "tests/viewer/ViewerFixture.h"
#include "viewer/Loader.h"
#include "viewer/Pager.h"
#include "viewer/Scrolling.h"

using namespace std::chrono_literals;

namespace {
const std::string pauseText = "[C]ontinue, [N]onstop, [P]rev, [S]top";
const std::string enterText = "Press [ENTER] to continue?";

class PagerTest : public ViewerFixture {
protected:
    PagerTest() {
        openLineStore(session);
        driver.listIndex = 2;
    }

    // Shows the current file from a fresh start with these keys; true when
    // it ended waiting for a key the script does not have.
    bool showWithKeys(const std::string& keys) {
        pager = PagerState{};
        console = ConsoleState{};
        fake.keyboard.press(keys);
        try {
            showFile(session);
        } catch (const ScriptEnded&) {
            return true;
        }
        return false;
    }

    // A key typed while text scrolls, polled after line `line` (lines take
    // 30 ms each at speed 8).
    void typeAfterLine(int line, Key key) {
        scrolling.lineDelay = speedDelay('8');
        fake.keyboard.pressAt(fake.clock.now + line * 30ms - 1ms, key);
    }

    static std::string screenOf(const std::vector<std::string>& rows) {
        std::string text;
        for (std::string row : rows) {
            row.resize(80, ' ');
            text += row + '\n';
        }
        return text;
    }

    ScratchDirectory scratch;
};

TEST_F(PagerTest, ThirtyLinesPauseAfterTheWindowIsFull) {
    loadLines(numberedLines(30));
    ASSERT_TRUE(showWithKeys(" "));
    std::vector<std::string> atPause;
    for (int n = 1; n <= 23; ++n) atPause.push_back("line " + std::to_string(n));
    atPause.push_back("line 24 " + pauseText);
    atPause.push_back(std::string(statusBar));
    EXPECT_EQ(screenText(fake.screen()), screenOf(atPause));

    ASSERT_TRUE(showWithKeys(" C"));
    std::vector<std::string> atEnd;
    for (int n = 8; n <= 30; ++n) atEnd.push_back(n == 24 ? "line 24 " + pauseText : "line " + std::to_string(n));
    atEnd.push_back("");
    atEnd.push_back(std::string(nextFileBar));
    EXPECT_EQ(screenText(fake.screen()), screenOf(atEnd));
}

TEST_F(PagerTest, TwentyFourLinesPauseBeforeTheEnd) {
    loadLines(numberedLines(24));
    ASSERT_TRUE(showWithKeys(" "));
    EXPECT_EQ(shownRow(24), "line 24 " + pauseText);
    EXPECT_EQ(fake.screen().rowText(25), statusBar);
    ASSERT_TRUE(showWithKeys(" C"));
    EXPECT_EQ(shownRow(23), "line 24 " + pauseText);
    EXPECT_EQ(fake.screen().rowText(25), nextFileBar);
}

TEST_F(PagerTest, ShortAndEmptyFilesGoStraightToTheEnd) {
    loadLines(numberedLines(5));
    ASSERT_TRUE(showWithKeys(" "));
    EXPECT_EQ(shownRow(5), "line 5");
    EXPECT_EQ(fake.screen().rowText(25), nextFileBar);

    loadLines({});
    driver.lastFile = true;
    ASSERT_TRUE(showWithKeys(" "));
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(shownRow(row), "") << row;
    EXPECT_EQ(fake.screen().rowText(25), lastFileBar);
}

TEST_F(PagerTest, PreviousPageGoesBackOneWindowFromTheLineAfter) {
    struct Case {
        int lines;
        const char* keys;
        int firstShown;  // on row 1 of the restarted page, which pauses again
    };
    const Case cases[] = {
        {100, " P", 1},       // pause after line 24
        {100, " CP", 1},      // pause after line 48
        {100, " CCP", 25},    // pause after line 72
        {100, " CCCCP", 53},  // END OF FILE of 100 lines
        {30, " CP", 1},       // END OF FILE of a short file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys + std::string(" of ") + std::to_string(c.lines));
        loadLines(numberedLines(c.lines));
        ASSERT_TRUE(showWithKeys(c.keys));
        EXPECT_EQ(shownRow(1), "line " + std::to_string(c.firstShown));
        EXPECT_EQ(shownRow(24), "line " + std::to_string(c.firstShown + 23) + " " + pauseText);
        EXPECT_EQ(fake.screen().rowText(25), statusBar);
    }
}

TEST_F(PagerTest, NonstopLastsForOneFileOnly) {
    loadLines(numberedLines(60));
    typeAfterLine(1, charKey('n'));
    ASSERT_FALSE(showWithKeys(" \r"));
    EXPECT_FALSE(pager.nonstopMode);
    EXPECT_EQ(shownRow(23), "line 60");
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(shownRow(row).find("[C]"), std::string::npos) << row;

    ASSERT_TRUE(showWithKeys(" "));
    EXPECT_EQ(shownRow(24), "line 24 " + pauseText);
}

TEST_F(PagerTest, StopEndsTheFileAfterTheCurrentLine) {
    loadLines(numberedLines(60));
    typeAfterLine(3, charKey('s'));
    ASSERT_FALSE(showWithKeys(" "));
    EXPECT_EQ(shownRow(3), "line 3");
    EXPECT_EQ(shownRow(4), "");
    EXPECT_EQ(fake.screen().rowText(25), statusBar);  // no END OF FILE prompt
    EXPECT_FALSE(pager.stopRequested);

    // Typed during the line that fills the window: the pause still comes first.
    typeAfterLine(24, charKey('S'));
    ASSERT_FALSE(showWithKeys(" C"));
    EXPECT_EQ(shownRow(23), "line 24 " + pauseText);
    EXPECT_EQ(shownRow(24), "");
}

TEST_F(PagerTest, QuitAndEscAtEachPrompt) {
    struct Case {
        std::vector<std::string> lines;
        const char* keys;
        bool quits;
        int lastRowShown;  // the row holding the last text shown, 0 for none
    };
    const Case cases[] = {
        {numberedLines(30), "\x1b", true, 0},             // start prompt: nothing shown
        {numberedLines(30), " Q", true, 23},              // pause prompt (its line end scrolled)
        {numberedLines(30), " q", true, 23},
        {numberedLines(30), " \x1b", true, 23},
        {{"a@ENTER@b", "c"}, " \x1b", true, 1},           // Enter prompt
        {numberedLines(5), " \x1b", true, 5},             // END OF FILE prompt
        {numberedLines(5), " Q", false, 5},
        {numberedLines(5), " x", false, 5},
        {numberedLines(5), " N", false, 5},
        {numberedLines(5), " \r", false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front() + " / keys " + c.keys);
        loadLines(c.lines);
        ASSERT_FALSE(showWithKeys(c.keys));
        EXPECT_EQ(pager.quitRequested, c.quits);
        if (c.lastRowShown == 0) {
            EXPECT_EQ(shownRow(3), " Current file: SHOWN.BBS");
            EXPECT_EQ(shownRow(1), "");
        } else {
            EXPECT_NE(shownRow(c.lastRowShown), "");
            EXPECT_EQ(shownRow(c.lastRowShown + 1), "");
        }
    }
    loadLines({"a@ENTER@b", "c"});
    showWithKeys(" \x1b");
    EXPECT_EQ(shownRow(1), "a" + enterText + "b");
}

TEST_F(PagerTest, EnterPromptWaitsForEnterAndLeavesYellow) {
    loadLines({"before @ENTER@after", "next"});
    ASSERT_TRUE(showWithKeys(" xCP \r"));
    EXPECT_EQ(fake.keyboard.keysTaken(), 6);
    EXPECT_EQ(shownRow(1), "before " + enterText + "after");
    EXPECT_EQ(shownRow(2), "next");
    const TextScreen& s = fake.screen();
    EXPECT_EQ(s.cell(1, 1).attr, makeAttribute(7, 0));
    EXPECT_EQ(s.cell(1, 8).attr, makeAttribute(14, 0));   // "Press ["
    EXPECT_EQ(s.cell(1, 15).attr, makeAttribute(15, 0));  // "ENTER"
    EXPECT_EQ(s.cell(1, 20).attr, makeAttribute(14, 0));  // "] to continue?"
    EXPECT_EQ(s.cell(1, 34).attr, makeAttribute(14, 0));  // the rest of the line
    EXPECT_EQ(s.cell(2, 1).attr, makeAttribute(14, 0));   // and the lines after
}

TEST_F(PagerTest, PauseKeysSetSpeedAndTheTextTurnsYellow) {
    loadLines(numberedLines(30));
    ASSERT_TRUE(showWithKeys(" 3"));
    EXPECT_EQ(scrolling.lineDelay, 18000);
    EXPECT_EQ(fake.clock.slept, 6 * 180ms);  // lines 25 to 30
    const TextScreen& s = fake.screen();
    EXPECT_EQ(s.cell(17, 9).attr, makeAttribute(14, 0));   // "["
    EXPECT_EQ(s.cell(17, 10).attr, makeAttribute(15, 0));  // "C"
    EXPECT_EQ(s.cell(17, 11).attr, makeAttribute(14, 0));  // "]ontinue, ["
    EXPECT_EQ(s.cell(18, 1).attr, makeAttribute(14, 0));   // line 25
}

TEST_F(PagerTest, PauseCodePromptsEvenInNonstopMode) {
    loadLines({"x", "a@PAUSE@b", "c"});
    typeAfterLine(1, charKey('N'));
    ASSERT_TRUE(showWithKeys(" C"));
    EXPECT_EQ(shownRow(2), "a" + pauseText + "b");
    EXPECT_EQ(shownRow(3), "c");
}

TEST_F(PagerTest, FirstFileIsIntroducedUnderTheBanner) {
    loadLines(numberedLines(30));
    pc::resetTextWindow(session.host);  // as the driver leaves it
    pc::moveTo(session.host, 2, 1);
    pc::print(session.host, "banner");
    driver.listIndex = 1;
    ASSERT_TRUE(showWithKeys(""));
    EXPECT_EQ(shownRow(2), "banner");
    EXPECT_EQ(shownRow(8), " Current file: SHOWN.BBS");
    EXPECT_EQ(fake.screen().rowText(10).substr(16, startPrompt.size()), startPrompt);
    EXPECT_EQ(fake.screen().cell(8, 2).attr, makeAttribute(15, 0));
    EXPECT_EQ(fake.screen().rowText(25), statusBar);
    EXPECT_EQ(fake.screen().cell(25, 2).attr, makeAttribute(0, 7));

    // The page clears rows 1 to 24 only.
    pc::resetTextWindow(session.host);
    ASSERT_TRUE(showWithKeys(" "));
    EXPECT_EQ(shownRow(24), "line 24 " + pauseText);
    EXPECT_EQ(fake.screen().rowText(25), statusBar);

    driver.listIndex = 2;
    pc::moveTo(session.host, 2, 1);
    pc::print(session.host, "earlier text");
    ASSERT_TRUE(showWithKeys(""));
    EXPECT_EQ(shownRow(2), "");
    EXPECT_EQ(shownRow(3), " Current file: SHOWN.BBS");
    EXPECT_EQ(fake.screen().rowText(5).substr(16, startPrompt.size()), startPrompt);
}
}  // namespace

namespace {
// Outcomes as values: each prompt gives the key it took, and a wait that the
// keyboard's watched source ends (a save) ends the file as the pager's
// result, wherever the pager was waiting, with nothing of the wait acted on.
TEST_F(PagerTest, PromptsGiveTheirKeyAndAWokenWaitEndsTheFile) {
    loadLines(numberedLines(30));
    fake.keyboard.press("n");
    EXPECT_EQ(pausePrompt(session).key, "N");
    EXPECT_TRUE(pager.nonstopMode);
    struct Case {
        std::vector<std::string> lines;
        std::string keysBefore;  // the keys before the wait that is woken
        WaitReason wokenAt;
    };
    const Case cases[] = {
        {numberedLines(3), "", WaitReason::startPrompt},
        {numberedLines(30), " ", WaitReason::pagePause},
        {{"a@PAUSE@b", "c"}, " ", WaitReason::pauseCode},
        {{"a@ENTER@b", "c"}, " ", WaitReason::enterCode},
        {numberedLines(3), " ", WaitReason::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wokenAt));
        loadLines(c.lines);
        pager = PagerState{};
        console = ConsoleState{};
        WaitReason seen = WaitReason::none;
        fake.keyboard.press(c.keysBefore);
        fake.keyboard.press(wakeKey);
        fake.keyboard.onWait = [&] { seen = pager.waitingFor; };
        EXPECT_EQ(showFile(session), PagerEnd::woken);
        fake.keyboard.onWait = nullptr;
        EXPECT_EQ(seen, c.wokenAt);
        EXPECT_EQ(pager.waitingFor, WaitReason::none);
        EXPECT_FALSE(pager.quitRequested);
        EXPECT_FALSE(pager.previousPageRequested);
        // The rest of a cut line is not shown.
        if (c.wokenAt == WaitReason::pauseCode) {
            EXPECT_EQ(shownRow(1), "a" + pauseText);
        }
    }
}
}  // namespace
