// The viewer shows a file of another dialect as it shows the same file in
// its own codes: the dialect from the extension, from the content, or forced;
// and a SAUCE record that asks for iCE colours gets bright backgrounds.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "convert/Converter.h"
#include "convert/ViewerDialects.h"
#include "codes/ansi/AnsiCanvas.h"
#include "export/PageStream.h"
#include "tests/convert/Screens.h"
#include "tests/viewer/DisplayFiles.h"
#include "viewer/ViewerSession.h"
#include "viewer/Driver.h"
#include "platform/host/ScriptedKeyboard.h"
#include "viewer/HeadlessSession.h"
#include "viewer/Loader.h"

using codes::Dialect;
using namespace std::chrono_literals;

namespace {
class ViewerDialects : public ::testing::Test {
protected:
    // The reader the next runs' sessions are given.
    void readDialectsInViewer(std::optional<Dialect> forced, bool brightBackgrounds = false) {
        reader = viewerDialectReader(forced, brightBackgrounds);
    }
    DialectReader reader;
    // The screens after the start prompt, which names the file.
    static ShownScreens pages(ShownScreens shown) {
        if (!shown.screens.empty()) shown.screens.erase(shown.screens.begin());
        return shown;
    }
    ScratchDirectory scratch;
};

TEST_F(ViewerDialects, EachDialectShowsAsTheSameFileInOurCodes) {
    std::string welcome = readBytes(std::string(TINTSHOW_SOURCE_DIR) + "/examples/WELCOME.BBS");
    ShownScreens wanted = pages(screensOf(welcome));
    readDialectsInViewer(std::nullopt);
    struct Case {
        Dialect dialect;
        std::string name;
    };
    for (const Case& c : {Case{Dialect::pcboard, "WELCOME.PCB"}, Case{Dialect::ansi, "WELCOME.ANS"},
                          Case{Dialect::pipe, "WELCOME.TXT"}, Case{Dialect::ctrlA, "WELCOME.MSG"}}) {
        std::string bytes = convertDialect(welcome, Dialect::wildcat, c.dialect).bytes;
        EXPECT_EQ(screenDifference(wanted, pages(screensOf(bytes, c.name, reader))), "") << c.name;
    }
    // Forced, whatever the name says.
    readDialectsInViewer(Dialect::pipe);
    EXPECT_EQ(screenDifference(wanted, pages(screensOf(convertDialect(welcome, Dialect::wildcat, Dialect::pipe).bytes, "SHOWN.BBS", reader))), "");
}
// ANSI in exact colours is shown page by page with them: each cell of the
// page the viewer waits on has the glyph, nearest attribute and exact
// colours the ANSI grid has (a blank by its background), through runs that
// end in exact blanks, rows that fill all 80 columns and run on, and the
// editors' codes.
TEST_F(ViewerDialects, AnsiInExactColoursKeepsThemCellByCell) {
    std::string full;
    for (int c = 0; c < 80; ++c)
        full += "\x1b[38;2;" + std::to_string(100 + c) + ";0;" + std::to_string(200 - c) + "m" + static_cast<char>('0' + c % 10);
    const std::string art = "\x1b[38;2;200;0;0mab\x1b[38;2;190;10;0mcd\x1b[0m plain\r\n"
                            "x\x1b[48;2;40;0;40m     \x1b[0m\r\n" +
                            full + full + "\x1b[0m" + "\x1b[1;30;200;90t\x1b[0;5;5;60tD\x1b[0mE\r\n"
                            "\r\n" + std::string(79, 'y') + "\x1b[48;2;0;90;0m \x1b[0m\r\n"
                            "\x1b[38;5;208mlast";
    codes::AnsiCanvas canvas;
    canvas.feed(art);
    readDialectsInViewer(std::nullopt);
    ShownScreens shown = pages(screensOf(art, "EXACT.ANS", reader));
    ASSERT_FALSE(shown.screens.empty());
    const TextScreen& page = shown.screens.front();
    for (int r = 1; r <= canvas.usedRows(); ++r) {
        for (int c = 1; c <= screenColumns; ++c) {
            Cell want = canvas.cell(r, c), got = page.cell(r, c);
            CellRgb wantRgb = canvas.rgb(r, c), gotRgb = page.cellRgb(r, c);
            if (want.ch == ' ') {
                EXPECT_EQ(got.ch, ' ') << r << "," << c;
                EXPECT_EQ(got.attr & 0xF0, want.attr & 0xF0) << r << "," << c;
                EXPECT_EQ(gotRgb.background, wantRgb.background) << r << "," << c;
            } else {
                EXPECT_EQ(got, want) << r << "," << c;
                EXPECT_EQ(gotRgb, wantRgb) << r << "," << c;
            }
        }
    }
    EXPECT_EQ(page.cellRgb(1, 3).foreground, packRgb({190, 10, 0}));
    EXPECT_EQ(page.cellRgb(2, 6).background, packRgb({40, 0, 40}));
    EXPECT_EQ(page.cellRgb(2, 7), CellRgb{});
    // The status row is the viewer's own, in its palette colours.
    EXPECT_EQ(page.rowRgb(page.rows()), nullptr);
}

// A file's text is read in the file's own dialect only: what would be one of
// our codes is shown as written in a file of another dialect.
TEST_F(ViewerDialects, TextThatLooksLikeOurCodesIsActedOnOnlyInOurOwnFiles) {
    const std::string text = "x @CLS@ @1F@ @USER@";
    struct Case {
        Dialect dialect;
        std::string line;   // a yellow "x", then text
        std::string shown;  // row 1 at the end of the file
        Cell second;        // the cell after the "x" (ours: the clear came first)
    };
    const Case cases[] = {
        {Dialect::wildcat, "@0E@" + text, "  John Filesucker", Cell{' ', 0x1F}},
        {Dialect::pipe, "|14" + text, text, Cell{' ', 0x0E}},
        {Dialect::ctrlA, "\x01H\x01Y" + text, text, Cell{' ', 0x0E}},
        // @CLS@ and @USER@ are pcboard's own too; our colour code is not.
        {Dialect::pcboard, "@X0E" + text, " @1F@ John Filesucker", Cell{'@', 0x07}},
    };
    for (const Case& c : cases) {
        std::ofstream("SHOWN.TXT", std::ios::binary) << c.line << "\r\n";
        readDialectsInViewer(c.dialect);
        HeadlessScript script;
        script.otherwise = enterKey;
        script.dialects = reader;
        HeadlessRun run = runHeadless([](ViewerSession& session) { runViewer(session, "SHOWN.TXT"); }, script);
        ASSERT_FALSE(run.waits.empty());
        const TextScreen& end = run.waits.back().screen;
        std::string row = end.rowText(1);
        EXPECT_EQ(row.erase(row.find_last_not_of(' ') + 1), c.shown) << dialectName(c.dialect);
        EXPECT_EQ(end.cell(1, 2), c.second) << dialectName(c.dialect);
    }
}

// pcboard's @PAUSE@ goes on by itself after 10 seconds (or at a key), its
// @MORE@ waits for a key.
TEST_F(ViewerDialects, APcboardTimedPauseGoesOnByItself) {
    std::ofstream("TIMED.PCB", std::ios::binary) << "a@PAUSE@b\r\nc@MORE@d\r\n";
    readDialectsInViewer(std::nullopt);
    struct Wait {
        WaitReason reason;
        std::chrono::nanoseconds at;
    };
    // Each wait and when it began on the session's clock.
    auto run = [this](const std::vector<std::pair<std::chrono::nanoseconds, Key>>& typed) {
        std::vector<Wait> waits;
        HeadlessScript script;
        script.answers = {enterKey};  // the start prompt's
        script.otherwise = enterKey;
        script.typed = typed;
        script.dialects = reader;
        ViewerSession* running = nullptr;
        runHeadless([&running](ViewerSession& session) { running = &session; runViewer(session, "TIMED.PCB"); }, script,
                    [&](const WaitedScreen& w) { waits.push_back({w.reason, pc::monotonic(running->host)}); });
        return waits;
    };
    // The timed pause is a wait of its own (an export's page), then @MORE@'s.
    std::vector<Wait> waits = run({});
    ASSERT_EQ(waits.size(), 4u);
    EXPECT_EQ(waits[0].reason, WaitReason::startPrompt);
    EXPECT_EQ(waits[1].reason, WaitReason::pauseCode);
    EXPECT_EQ(waits[2].reason, WaitReason::pauseCode);
    EXPECT_EQ(waits[3].reason, WaitReason::endOfFile);
    EXPECT_LT(waits[1].at - waits[0].at, 1s);
    EXPECT_GE(waits[2].at - waits[1].at, 10s);
    EXPECT_LT(waits[2].at - waits[1].at, 11s);
    // A key four seconds in answers it then.
    waits = run({{waits[1].at + 4s, charKey('C')}});
    ASSERT_EQ(waits.size(), 4u);
    EXPECT_GE(waits[2].at - waits[1].at, 4s);
    EXPECT_LT(waits[2].at - waits[1].at, 5s);
    // Exported, each of the two pauses is a page, as the end of the file is.
    EXPECT_EQ(streamPages(PageSource{"TIMED.PCB", {}, true, false, reader}, [](const PageOut&) {}).pages, 3);
}

// The export's whole files read the lines in their dialect too: a pipe
// clear begins a page, our clear code in pipe text does not.
TEST_F(ViewerDialects, WholeFileExportsReadLinesInTheirDialect) {
    std::ofstream("WHOLE.TXT", std::ios::binary) << "|CLone @CLS@ two\r\n|CLthree\r\n";
    readDialectsInViewer(Dialect::pipe);
    std::vector<std::string> firstRows;
    streamPages(PageSource{"WHOLE.TXT", {}, false, true, reader}, [&](const PageOut& out) {
        std::string row;
        for (const Cell& cell : out.page.rows.front().cells) row += static_cast<char>(cell.ch);
        firstRows.push_back(row.erase(row.find_last_not_of(' ') + 1));
    });
    EXPECT_EQ(firstRows, (std::vector<std::string>{"one @CLS@ two", "three"}));
}

TEST_F(ViewerDialects, ASauceRecordAsksForBrightBackgrounds) {
    auto shownBright = [this](const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
        HeadlessScript script;
        script.otherwise = enterKey;
        script.dialects = reader;
        std::vector<bool> bright;
        ViewerSession* running = nullptr;
        runHeadless([&](ViewerSession& session) { running = &session; runViewer(session, name); }, script,
                    [&](const WaitedScreen&) { bright.push_back(pc::brightBackgrounds(running->host)); });
        return !bright.empty() && bright.back();
    };
    std::string record = "SAUCE00" + std::string(87, ' ') + std::string("\x01\x01P\0\x19\0\0\0\0\0\0", 11);
    std::string ice = "\x1b[5;44mx\x1a" + record + '\x01' + std::string(22, '\0');
    std::string blink = "\x1b[5;44mx\x1a" + record + '\x00' + std::string(22, '\0');
    readDialectsInViewer(std::nullopt);
    EXPECT_TRUE(shownBright("ICE.ANS", ice));
    EXPECT_FALSE(shownBright("BLINK.ANS", blink));
    readDialectsInViewer(std::nullopt, true);
    EXPECT_TRUE(shownBright("BLINK.ANS", blink));
}
}  // namespace
