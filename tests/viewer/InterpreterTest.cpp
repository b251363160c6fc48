// The display-code interpreter on the screen model: colour codes, literal
// "@" text, control codes, the speed delay and the per-line key poll.
#include <gtest/gtest.h>

#include <chrono>

#include "console/Messages.h"
#include "tests/support/FakeHost.h"
#include "tests/viewer/ViewerFixture.h"
#include "viewer/Interpreter.h"
#include "viewer/Pager.h"
#include "viewer/Scrolling.h"

using namespace std::chrono_literals;

namespace {
// Feeds single display lines to showLine and checks the cells and colours on the fake screen, the
// text colour left behind, and the flags and delay that a typed key sets. The timing tests rely on
// one order: the line is drawn and presented, held for scrolling.lineDelay, and then one key is
// polled. The state lives on between calls, so a later line in a test sees what an earlier one
// changed.
class InterpreterTest : public ViewerFixture {};

struct RenderCase {
    const char* line;
    bool substitution;
    const char* shown;  // row 1 without its trailing blanks
    int column;         // a cell whose colour is checked
    // Blink is 16 added to the colour: @9E@ gives 14 + 16 = 30, and its background digit 9 loses 8
    // to become 1.
    int foreground;
    int background;
};

const RenderCase renderCases[] = {
    {"@1F@Hello ", true, "Hello", 1, 15, 1},
    {"@9E@Blink ", true, "Blink", 1, 30, 1},             // background above 7 blinks
    {"@7E@Still ", true, "Still", 1, 14, 7},             // 7 is the last steady background
    {"@8E@Blink ", true, "Blink", 1, 30, 0},             // 8 is the first blinking one
    {"@07@Plain ", true, "Plain", 1, 7, 0},
    {"@1f@Hello ", true, "@1f@Hello", 1, 7, 0},           // lower case is not a digit
    {"@XY@Z ", true, "@XY@Z", 5, 7, 0},
    {"@12@34@ ", true, "34@", 1, 2, 1},
    {"Cost 5@ ", true, "Cost 5@", 7, 7, 0},
    {"a@b ", true, "a@b", 2, 7, 0},
    {"@@@@ ", true, "@@@@", 4, 7, 0},
    {"@cls@ ", true, "@cls@", 1, 7, 0},
    {"a@NOPAUSE@b@NOSTOP@c ", true, "abc", 3, 7, 0},
    {"@ID@ ", true, "QUILL", 1, 7, 0},
    {"@ID@ ", false, "@ID@", 1, 7, 0},
    {"@USER@ ", false, "@USER@", 1, 7, 0},
    {"@USER@1F@x ", false, "@USERx", 6, 15, 1},           // the code's closing "@" opens a colour code
    {"@USER@1F@x ", true, "John Filesucker1F@x", 1, 7, 0},
};

TEST_F(InterpreterTest, RendersTextAndCodes) {
    for (const RenderCase& c : renderCases) {
        SCOPED_TRACE(c.line);
        FakeHost& caseHost = fake;
        caseHost.screen() = TextScreen(25);
        // Cases that expect 7 on 0 follow coloured ones, so screen and state must both start
        // afresh.
        resetViewerState();
        pc::setTextWindow(session.host, 1, 24);
        driver.substitutionOn = c.substitution;
        showLine(c.line);
        EXPECT_EQ(shownRow(1), c.shown);
        EXPECT_EQ(caseHost.screen().cell(1, c.column).attr, makeAttribute(c.foreground, c.background));
    }
}

TEST_F(InterpreterTest, OnlyValidColourCodesChangeTheTextColour) {
    textColour = TextColour{3, 4};
    showLine("@1f@ @XY@ @12 ");
    EXPECT_EQ(textColour, (TextColour{3, 4}));
    showLine("@4E@ ");
    EXPECT_EQ(textColour, (TextColour{14, 4}));
    showLine("@CLS@ ");
    EXPECT_EQ(textColour, (TextColour{14, 4}));
}

TEST_F(InterpreterTest, ClsClearsOnlyTheTextWindow) {
    pc::moveTo(session.host, 25, 1);
    pc::print(session.host, "status");
    pc::moveTo(session.host, 1, 1);
    showLine("@1F@first ");
    pc::lineEnd(session.host);
    // @CLS@ in mid-line wipes "second" too and sends the text after it to row 1; the 15 on 1 of
    // the line before does not reach that text.
    showLine("second@CLS@Title ");
    EXPECT_EQ(shownRow(1), "Title");
    EXPECT_EQ(shownRow(2), "");
    EXPECT_EQ(shownRow(25), "status");
    EXPECT_EQ(fake.screen().cell(1, 1).attr, makeAttribute(7, 0));
}

TEST_F(InterpreterTest, ControlBytesAreShownNotObeyed) {
    showLine("A\a\x1b[2J\tB ");
    // Eight bytes fill eight cells: the bell, the escape and the tab take one each.
    EXPECT_EQ(fake.screen().rowText(1).substr(0, 8), "A\a\x1b[2J\tB");
    EXPECT_EQ(fake.presenter.bells, 0);
}

TEST_F(InterpreterTest, EachLineIsPresentedThenDelayed) {
    showLine("one ");
    EXPECT_EQ(fake.presenter.presents, 1);
    EXPECT_EQ(fake.clock.slept, 0ns);
    scrolling.lineDelay = speedDelay('8');
    showLine("two ");
    EXPECT_EQ(fake.presenter.presents, 2);
    EXPECT_EQ(fake.clock.slept, 30ms);
    scrolling.lineDelay = speedDelay('1');
    showLine("three ");
    // The slept time adds up over the lines. Speed 8 is 3000 units and 30 ms, speed 1 is 24000
    // units and 240 ms, so a unit is 10 microseconds.
    EXPECT_EQ(fake.clock.slept, 30ms + 240ms);
}

TEST_F(InterpreterTest, SpeedKeysSetTheDelay) {
    const std::pair<char, int> speeds[] = {{'1', 24000}, {'5', 12000}, {'8', 3000}, {'9', 0}};
    for (auto [key, delay] : speeds) {
        // 777 is no speed's value, so a key that was not obeyed shows, even for '9', whose delay
        // is 0.
        scrolling.lineDelay = 777;
        fake.keyboard.pressAt(fake.clock.now, charKey(key));
        showLine("x ");
        EXPECT_EQ(scrolling.lineDelay, delay) << key;
    }
    scrolling.lineDelay = 777;
    fake.keyboard.pressAt(fake.clock.now, charKey('0'));
    showLine("x ");
    EXPECT_EQ(scrolling.lineDelay, 777);
}

TEST_F(InterpreterTest, LetterKeysWhileScrolling) {
    fake.keyboard.pressAt(fake.clock.now, charKey('n'));
    showLine("x ");
    EXPECT_TRUE(pager.nonstopMode);
    EXPECT_FALSE(pager.stopRequested);
    fake.keyboard.pressAt(fake.clock.now, charKey('s'));
    showLine("x ");
    EXPECT_TRUE(pager.stopRequested);
}

TEST_F(InterpreterTest, OtherKeysAreSwallowedOnePerLine) {
    for (Key key : {charKey('P'), charKey('q'), escKey, upArrowKey}) fake.keyboard.pressAt(fake.clock.now, key);
    for (int taken = 1; taken <= 4; ++taken) {
        showLine("x ");
        EXPECT_EQ(fake.keyboard.keysTaken(), taken);
    }
    EXPECT_FALSE(pager.quitRequested);
    EXPECT_FALSE(pager.previousPageRequested);
    EXPECT_FALSE(console.escPressed);
    // The up arrow is kept as two bytes; building the string from a character list preserves the
    // leading NUL, at which a plain literal would end.
    EXPECT_EQ(console.lastKey, std::string({'\0', '\x48'}));
}

TEST_F(InterpreterTest, AKeyTypedDuringTheDelayWaitsForThePoll) {
    scrolling.lineDelay = speedDelay('1');
    // The key arrives 100 ms into a delay of 240 ms, so a poll made before the delay would miss it
    // on this line.
    fake.keyboard.pressAt(fake.clock.now + 100ms, charKey('S'));
    showLine("x ");
    EXPECT_TRUE(pager.stopRequested);
}
}  // namespace
