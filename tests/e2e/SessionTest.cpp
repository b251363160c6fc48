// The tintshow executable on a pseudo-terminal read back by libvterm: whole
// sessions of several files from the banner to the exit, checked by rows,
// texts and colours, and the terminal given back afterwards. Every wait is a
// predicate over the screen with a generous timeout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/terminal/FrameDiff.h"
#include "platform/terminal/TerminalCapabilities.h"
#include "screen/TextScreen.h"
#include "tests/e2e/PagerTexts.h"
#include "tests/e2e/TestDirectory.h"
#include "tests/terminal/PtySession.h"
#include "viewer/Driver.h"
#include "tests/terminal/ScreenCompare.h"

namespace {
namespace fs = std::filesystem;

const std::string iceStatusBar =
    " [C]ontinue  [S]top  [N]onstop  [P]revious page  [1-9] = Speed  [Q] = Quit  iCE ";

class SessionTest : public ::testing::Test {
protected:
    SessionTest() {
        directory = freshTestDirectory("e2e");
    }
    ~SessionTest() override { fs::remove_all(directory); }

    void writeFile(const std::string& name, const std::vector<std::string>& lines) {
        std::ofstream out(directory / name, std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
    }

    void start(const std::vector<std::string>& arguments, const fs::path& cwd) { start(session, arguments, cwd); }
    // Starts the program on `into`; the environment is made plain first.
    static void start(PtySession& into, const std::vector<std::string>& arguments, const fs::path& cwd,
                      std::map<std::string, std::string> env = {}) {
        std::vector<std::string> argv{TINTSHOW_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        env.emplace("TERM", "xterm-256color");
        for (const char* unset : {"NO_COLOR", "COLORTERM", "LC_ALL", "LC_CTYPE", "LANG"}) env.emplace(unset, "");
        into.spawn(argv, 25, 80, env, cwd.string());
    }

    // True once row `row` begins with `text`.
    static std::function<bool(const PtySession&)> rowStarts(int row, std::string text) {
        return [row, text](const PtySession& s) { return s.rowText(row).rfind(text, 0) == 0; };
    }

    // Waits until row `row` begins with `text`.
    bool waitForRow(int row, const std::string& text) {
        return session.waitFor([&](const PtySession& s) { return s.rowText(row).rfind(text, 0) == 0; });
    }

    // The screen, for failure messages.
    std::string screen() const {
        std::string text;
        for (int row = 1; row <= 25; ++row) text += session.rowText(row) + "|\n";
        return text;
    }

    // The text window's rows run together, so that a prompt wrapped onto the
    // next row is still found.
    static bool windowShows(const PtySession& s, const std::string& text) {
        std::string rows;
        for (int row = 1; row <= 24; ++row) rows += s.rowText(row);
        return rows.find(text) != std::string::npos;
    }

    std::uint8_t attributeAt(int row, int column) const {
        return pcAttributeOf(session.cellAt(row, column), ColourDepth::sixteen).value_or(0xFF);
    }

    // The terminal as it was before the program: modes, a visible cursor at
    // the start of an empty row, plain colours for what comes next.
    void expectTerminalGivenBack() {
        ASSERT_TRUE(session.waitForExit());
        EXPECT_EQ(session.exitStatus(), 0);
        EXPECT_TRUE(sameModes(session.modesAtSpawn(), session.modesNow()));
        EXPECT_TRUE(session.terminal().cursorVisible());
        EXPECT_EQ(session.terminal().cursorColumn(), 1);
        session.terminal().write("x");
        ScreenCell x = session.cellAt(session.terminal().cursorRow(), 1);
        EXPECT_EQ(x.glyph, U'x');
        EXPECT_TRUE(x.fg == -1 && x.bg == -1 && !x.bold && !x.blink && !x.reverse);
    }

    fs::path directory;
    PtySession session;
};

TEST_F(SessionTest, TwoFilesFromBannerToExit) {
    std::vector<std::string> first{"@1F@Blue line"};
    for (int n = 2; n <= 30; ++n) first.push_back("line " + std::to_string(n));
    writeFile("A.BBS", first);
    writeFile("B.BBS", {"Hello @USER@!", "@4E@Warning@07@ and \x07 a bell byte"});
    start({"*.bbs"}, directory);

    ASSERT_TRUE(waitForRow(10, std::string(16, ' ') + " Strike any key to begin -- or [ESC] to cancel "));
    EXPECT_EQ(session.rowText(2).substr(0, 48), bannerLines[1]);
    EXPECT_EQ(attributeAt(2, 2), makeAttribute(0, 7));
    EXPECT_EQ(session.rowText(6).substr(0, 21), " 2 files match *.BBS ");
    EXPECT_EQ(session.rowText(8).substr(0, 21), " Current file: A.BBS ");
    // A frame is drawn top to bottom and may arrive in pieces: rows below the
    // one waited for are waited for too.
    ASSERT_TRUE(waitForRow(25, statusBar));
    EXPECT_EQ(attributeAt(25, 3), makeAttribute(0, 7));

    session.send(" ");
    ASSERT_TRUE(waitForRow(24, "line 24 " + pauseText));
    EXPECT_EQ(session.rowText(1).substr(0, 10), "Blue line ");
    EXPECT_EQ(attributeAt(1, 1), makeAttribute(15, 1));
    EXPECT_EQ(attributeAt(24, 9), makeAttribute(14, 0));   // "["
    EXPECT_EQ(attributeAt(24, 10), makeAttribute(15, 0));  // "C"
    EXPECT_EQ(session.rowText(25), statusBar);

    session.send("c");
    ASSERT_TRUE(waitForRow(25, nextFileBar));
    EXPECT_EQ(session.rowText(23).substr(0, 7), "line 30");
    EXPECT_EQ(attributeAt(23, 1), makeAttribute(14, 0));  // yellow since the pause

    session.send("\r");
    ASSERT_TRUE(waitForRow(3, " Current file: B.BBS"));
    ASSERT_TRUE(waitForRow(25, statusBar));
    session.send(" ");
    ASSERT_TRUE(waitForRow(25, lastFileBar));
    EXPECT_EQ(session.rowText(1).substr(0, 23), "Hello John Filesucker! ");
    EXPECT_EQ(session.rowText(2).rfind("Warning and \u2022 a bell byte", 0), 0u) << session.rowText(2);  // the byte's glyph
    EXPECT_EQ(attributeAt(2, 1), makeAttribute(14, 4));
    EXPECT_EQ(session.terminal().bells(), 0);

    session.send("x");
    expectTerminalGivenBack();
}

TEST_F(SessionTest, TheExamplesRunThroughToTheEnd) {
    start({"examples/*.BBS"}, TINTSHOW_SOURCE_DIR);
    ASSERT_TRUE(waitForRow(6, " 5 files match EXAMPLES\\*.BBS"));
    ASSERT_TRUE(waitForRow(8, " Current file: EXAMPLES\\BULLETIN.BBS"));

    session.send(" ");  // the bulletin pages
    ASSERT_TRUE(session.waitFor([](const PtySession& s) { return windowShows(s, pauseText); })) << screen();
    session.send("n");
    ASSERT_TRUE(waitForRow(25, nextFileBar));
    EXPECT_EQ(session.rowText(23).rfind(" -- Bored Operator, sysop of The Greatest BBS Ever", 0), 0u) << screen();

    session.send("\r");
    ASSERT_TRUE(waitForRow(3, " Current file: EXAMPLES\\MENU.BBS"));
    session.send(" ");
    ASSERT_TRUE(waitForRow(25, nextFileBar));
    EXPECT_NE(session.rowText(3).find("Welcome back, John Filesucker"), std::string::npos) << session.rowText(3);

    session.send("\r");
    ASSERT_TRUE(waitForRow(3, " Current file: EXAMPLES\\MISTAKES.BBS"));
    session.send(" ");
    ASSERT_TRUE(waitForRow(25, nextFileBar));
    EXPECT_EQ(session.rowText(3).rfind(" @cls@ is in lower case", 0), 0u) << screen();

    session.send("\r");
    ASSERT_TRUE(waitForRow(3, " Current file: EXAMPLES\\PROMPTS.BBS"));
    session.send(" ");
    ASSERT_TRUE(session.waitFor([](const PtySession& s) { return windowShows(s, pauseText); })) << screen();
    session.send("c");
    ASSERT_TRUE(session.waitFor([](const PtySession& s) { return windowShows(s, "(or Esc): Press [ENTER]"); }))
        << screen();
    session.send("\r");
    ASSERT_TRUE(session.waitFor([](const PtySession& s) { return windowShows(s, "before Press [ENTER] to continue?"); }))
        << screen();
    session.send("\r");
    ASSERT_TRUE(waitForRow(25, nextFileBar));

    session.send("\r");
    ASSERT_TRUE(waitForRow(3, " Current file: EXAMPLES\\WELCOME.BBS"));
    session.send(" ");
    ASSERT_TRUE(waitForRow(25, lastFileBar));
    EXPECT_NE(session.terminal().rowGlyphs(3).find(U'\u2554'), std::u32string::npos);  // CP437 box drawing
    session.send("x");
    expectTerminalGivenBack();
}

// Nonstop, the terminal gets frames instead of every line; what stays on it
// is still the screen model cell for cell.
TEST_F(SessionTest, NonstopEndsWithTheTerminalShowingTheModel) {
    TextScreen model(25);
    model.setWindow(1, 24);
    std::vector<std::string> lines;
    const std::string box = "\xc4\xcd\xb3\xba\xda\xbf\xc0\xd9\xb0\xb1\xb2\xdb";
    for (int n = 1; n <= 2000; ++n) {
        int background = n % 8, foreground = (n * 7) % 16;
        std::string text = "line " + std::to_string(n) + " " + box.substr(0, static_cast<std::size_t>(n % 12)) +
                           std::string(static_cast<std::size_t>((n * 13) % 90), static_cast<char>('a' + n % 26));
        lines.push_back("@" + std::string(1, "0123456789ABCDEF"[background]) +
                        "0123456789ABCDEF"[foreground] + "@" + text + "   ");
        model.setColour(foreground, background);
        model.write(text + " ");
        model.lineEnd();
    }
    model.moveTo(25, 1);
    model.setColour(0, 7);
    model.write(nextFileBar);
    writeFile("MANY.BBS", lines);
    writeFile("NEXT.BBS", {"next"});  // a second match: no timed pause after the listing
    start({"*.BBS"}, directory);
    ASSERT_TRUE(waitForRow(25, statusBar));
    session.send(" ");
    ASSERT_TRUE(session.waitFor([](const PtySession& s) { return windowShows(s, pauseText); })) << screen();
    session.send("n");
    ASSERT_TRUE(waitForRow(25, nextFileBar));
    EXPECT_EQ(screenDifferences(session.terminal(), model, ColourDepth::sixteen), "");
    session.send("\x1b");
    expectTerminalGivenBack();
}

// With a speed delay each line reaches the terminal on its own; the speed
// keys act at the next line.
TEST_F(SessionTest, AtSpeedOneEachLineAppearsInTurn) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 180; ++n) lines.push_back("line " + std::to_string(n));
    writeFile("SLOW.BBS", lines);
    writeFile("TWO.BBS", {"two"});
    start({"*.BBS"}, directory);
    ASSERT_TRUE(waitForRow(25, statusBar));
    session.send(" ");
    ASSERT_TRUE(waitForRow(24, "line 24 " + pauseText));
    session.send("1");
    for (int n = 25; n <= 28; ++n) ASSERT_TRUE(waitForRow(24, "line " + std::to_string(n) + " ")) << screen();
    // Keys that act while lines scroll: at speed 1 the other lines would
    // take longer than the wait, and with pauses it would stop at line 48.
    session.send("9n");
    ASSERT_TRUE(waitForRow(25, nextFileBar));
    EXPECT_EQ(session.rowText(23).substr(0, 9), "line 180 ");
    session.send("\x1b");
    expectTerminalGivenBack();
}

// Background 8-F: blinking by default, bright with --ice (and the status bar
// says so); --palette=vga gives every colour as the VGA's RGB where the
// terminal takes 24-bit colour, and the 16 colours where it does not.
TEST_F(SessionTest, ColourModesAsTheTerminalShowsThem) {
    struct Case {
        std::vector<std::string> arguments;
        std::string colorTerm;
        bool bright;  // background 9 shown bright, without blink
        bool rgb;
    };
    const Case cases[] = {
        {{"*.BBS"}, "", false, false},
        {{"--ice", "*.BBS"}, "", true, false},
        {{"--palette=vga", "*.BBS"}, "truecolor", false, true},
        {{"--palette=vga", "--ice", "*.BBS"}, "24bit", true, true},
        {{"--palette=vga", "*.BBS"}, "", false, false},
    };
    writeFile("ART.BBS", {"@9E@ Yellow@07@ plain"});
    writeFile("B.BBS", {"b"});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments) + " COLORTERM=" + c.colorTerm);
        PtySession s;
        start(s, c.arguments, directory, {{"COLORTERM", c.colorTerm}});
        ASSERT_TRUE(s.waitFor(rowStarts(25, c.bright ? iceStatusBar : statusBar)));
        s.send(" ");
        ASSERT_TRUE(s.waitFor(rowStarts(25, nextFileBar)));
        ASSERT_EQ(s.rowText(1).substr(0, 14), " Yellow plain ");
        ScreenCell blank = s.cellAt(1, 1), yellow = s.cellAt(1, 2), plain = s.cellAt(1, 9);
        EXPECT_EQ(yellow.blink, !c.bright);
        EXPECT_FALSE(plain.blink);
        if (c.rgb) {
            EXPECT_EQ(yellow.fgRgb, vgaRgb(14));
            EXPECT_EQ(yellow.bgRgb, vgaRgb(c.bright ? 9 : 1));
            EXPECT_EQ(blank.bgRgb, vgaRgb(c.bright ? 9 : 1));
            EXPECT_EQ(plain.fgRgb, vgaRgb(7));
            EXPECT_EQ(plain.bgRgb, vgaRgb(0));
            EXPECT_EQ(s.cellAt(25, 2).bgRgb, vgaRgb(7));  // the bar, black on white
        } else {
            EXPECT_EQ(yellow.fg, 11);  // bright yellow
            EXPECT_EQ(yellow.bg, c.bright ? 12 : 4);
            EXPECT_EQ(blank.bg, c.bright ? 12 : 4);
            EXPECT_EQ(plain.fg, 7);
            EXPECT_EQ(plain.bg, 0);
        }
        s.send("\x1b");
        ASSERT_TRUE(s.waitForExit());
    }
}

// A CP437 terminal (--cp437, or a CP437 locale) gets the bytes 0x80-0xFF as
// they are in the file, and no byte of the file as a control.
TEST_F(SessionTest, CP437TerminalsGetTheFileBytesAndNoControls) {
    std::string high, controls;
    for (int b = 0x80; b <= 0xFE; ++b) high += static_cast<char>(b);
    for (int b = 0x01; b < 0x20; ++b)
        if (b != '\r' && b != '\n' && b != 0x1A) controls += static_cast<char>(b);
    controls += '\x7f';
    writeFile("CP437.BBS", {high, controls});
    writeFile("D.BBS", {"d"});
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--cp437", "*.BBS"}, ""},
        {{"*.BBS"}, "en_US.IBM437"},
    };
    for (const auto& [arguments, lang] : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments) + " LANG=" + lang);
        PtySession s;
        start(s, arguments, directory, {{"LANG", lang}});
        ASSERT_TRUE(s.waitFor(rowStarts(25, statusBar)));
        s.send(" ");
        ASSERT_TRUE(s.waitFor(rowStarts(25, nextFileBar)));
        s.send("\x1b");
        ASSERT_TRUE(s.waitForExit());
        const std::string& out = s.output();
        // The first line takes two screen rows, each drawn in one run.
        EXPECT_NE(out.find(high.substr(0, 80)), std::string::npos);
        EXPECT_NE(out.find(high.substr(80)), std::string::npos);
        // ESC only as the start of the program's own control sequences.
        int controlBytes = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            auto b = static_cast<unsigned char>(out[i]);
            bool sequence = b == 0x1B && i + 1 < out.size() && out[i + 1] == '[';
            if (b == 0x7F || (b < 0x20 && !sequence && b != '\r' && b != '\n')) ++controlBytes;
        }
        EXPECT_EQ(controlBytes, 0);
        EXPECT_EQ(out.find("\xe2\x95"), std::string::npos);  // no UTF-8 box drawing
    }
}

TEST_F(SessionTest, EscAtTheStartPromptEndsTheRun) {
    writeFile("A.BBS", {"never shown"});
    writeFile("B.BBS", {"never shown"});
    start({"*.BBS", "/NO"}, directory);
    ASSERT_TRUE(waitForRow(8, " Current file: A.BBS"));
    session.send("\x1b");
    expectTerminalGivenBack();
    EXPECT_EQ(session.output().find("never shown"), std::string::npos);
}
}  // namespace
