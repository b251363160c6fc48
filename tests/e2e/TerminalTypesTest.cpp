// The whole program on terminals of other types than the usual emulator:
// terminal types that cannot move the cursor get the pages as plain text
// and no escape sequence at all; a type whose database entry has no colours
// gets a whole session without one colour sequence; a type without a
// scrolling region or blink gets neither, and still ends showing the model.
// Entries of our own are compiled with tic into a TERMINFO directory of the
// test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "screen/TextScreen.h"
#include "tests/terminal/PtySession.h"
#include "tests/terminal/ScreenCompare.h"

namespace {
namespace fs = std::filesystem;

// Runs the built program on a pseudo-terminal for each terminal type, sends it keys, then checks
// both the screen as read back and the raw bytes it wrote. The fixture compiles the entries below
// and writes two sample pages before each test; start points TERM and TERMINFO at them. A key is
// sent only after a wait has seen the row that asks for it, so no key arrives before its prompt.
// The sequence helpers search the whole output of a session, so one forbidden sequence anywhere in
// it fails the test.
constexpr const char* entries = R"(tintshow-mono|a monochrome terminal that addresses its cursor,
	am, cols#80, lines#25,
	bel=^G, blink=\E[5m, bold=\E[1m, clear=\E[H\E[2J, cr=\r,
	csr=\E[%i%p1%d;%p2%dr, cub1=^H, cud1=\n, cup=\E[%i%p1%d;%p2%dH,
	ed=\E[J, el=\E[K, home=\E[H, ind=\n, rev=\E[7m, sgr0=\E[m,
tintshow-ansi|an ANSI terminal without a scrolling region or blink,
	am, colors#8, cols#80, lines#25, pairs#64,
	bel=^G, bold=\E[1m, clear=\E[H\E[J, cr=\r, cub1=\E[D, cud1=\E[B,
	cup=\E[%i%p1%d;%p2%dH, dl1=\E[M, ed=\E[J, el=\E[K, home=\E[H,
	il1=\E[L, ind=\n, rev=\E[7m, setab=\E[4%p1%dm, setaf=\E[3%p1%dm,
	sgr0=\E[0m,
tintshow-printer|a printing terminal,
	hc, os, cols#80,
	bel=^G, cr=\r, cud1=\n, ind=\n,
)";

const std::string statusBar =
    " [C]ontinue   [S]top   [N]onstop   [P]revious page  [1-9] = Speed   [Q] = Quit  ";
const std::string pauseText = "[C]ontinue, [N]onstop, [P]rev, [S]top";
const std::string nextFileBar =
    " * * * * * * * * END OF FILE - [P]revious page or [N]ext file * * * * * * * * * ";
const std::string lastFileBar =
    " * * * * * * * * * END OF FILE - [P]revious page or e[X]it * * * * * * * * * *  ";

class TerminalTypesTest : public ::testing::Test {
protected:
    TerminalTypesTest() {
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process share the name, so the directory is emptied first.
        directory = fs::path(::testing::TempDir()) / ("tintshow-types-" + std::to_string(::getpid()));
        fs::remove_all(directory);
        fs::create_directories(directory / "terminfo");
        std::ofstream(directory / "entries.src") << entries;
        std::string tic = "tic -x -o '" + (directory / "terminfo").string() + "' '" +
                          (directory / "entries.src").string() + "'";
        // An ASSERT cannot be used in a constructor, so a failed tic is only recorded here and the
        // test still runs.
        EXPECT_EQ(std::system(tic.c_str()), 0) << tic;
        // Two files, so that the first ends with the next-file bar and the second with the
        // last-file bar. In @9E@ the background digit 9 is blue (1) plus 8 for blinking, and E is
        // yellow.
        for (const char* name : {"A.BBS", "B.BBS"})
            std::ofstream(directory / name, std::ios::binary)
                << "@1F@Bright white on blue\r\n@9E@Blinking yellow@07@ plain\r\n@4C@Red on red@07@\r\n";
    }
    ~TerminalTypesTest() override { fs::remove_all(directory); }

    void start(PtySession& on, const std::string& term, const fs::path& cwd = {}) {
        std::map<std::string, std::string> env{{"TERM", term},
                                               {"TERMINFO", (directory / "terminfo").string()},
                                               {"COLORTERM", "truecolor"},  // the database's entry wins over it
                                               {"NO_COLOR", ""}};
        // A default argument cannot name a member, so an empty cwd stands for the fixture's
        // directory.
        on.spawn({TINTSHOW_BINARY, "*.BBS"}, 25, 80, env, (cwd.empty() ? directory : cwd).string());
    }

    bool waitForRow(int row, const std::string& text) {
        // With start position 0, rfind can match only at the row's first column, so this is a
        // prefix test and whatever follows the text is ignored.
        return session.waitFor([&](const PtySession& s) { return s.rowText(row).rfind(text, 0) == 0; });
    }

    fs::path directory;
    PtySession session;
};

// The parameters of every SGR sequence with a parameter that `wanted` takes.
template <typename Wanted>
std::string sgrSequences(const std::string& output, Wanted wanted) {
    std::string found;
    static const std::regex sgr("\x1b\\[([0-9;:]*)m");
    for (std::sregex_iterator it(output.begin(), output.end(), sgr), end; it != end; ++it) {
        // The inner iterator points into this string, so it must be a named copy that outlives the
        // loop.
        std::string parameters = (*it)[1].str();
        std::regex number("[0-9]+");
        for (std::sregex_iterator p(parameters.begin(), parameters.end(), number), pend; p != pend; ++p) {
            // A sequence is added once for each number that matches: 1;37;44 tested for colours
            // appears twice. A bare ESC[m has no number and is never reported.
            if (wanted(std::stoi(p->str()))) found += "[" + parameters + "m ";
        }
    }
    return found;
}

// Those that set a colour (30-49, 90-107).
std::string colourSequences(const std::string& output) {
    // The range takes in 39 and 49, so even a return to the default colours counts as a colour
    // sequence.
    return sgrSequences(output, [](int n) { return (n >= 30 && n <= 49) || (n >= 90 && n <= 107); });
}

TEST_F(TerminalTypesTest, TerminalsThatCannotMoveTheCursorGetPlainTextPages) {
    for (const char* term : {"dumb", "tintshow-printer"}) {
        SCOPED_TRACE(term);
        PtySession on;
        start(on, term);
        // No key is sent: on these types the program must run through both files and end by
        // itself.
        ASSERT_TRUE(on.waitForExit());
        EXPECT_EQ(on.exitStatus(), 0);
        const std::string& out = on.output();
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
        EXPECT_NE(out.find("Bright white on blue\r\nBlinking yellow plain\r\nRed on red"), std::string::npos) << out;
        // The piece runs from the first star to just past e[X]it, so the blanks at either end of
        // the bar do not matter.
        EXPECT_NE(out.find(lastFileBar.substr(1, 60)), std::string::npos) << out;
    }
}

TEST_F(TerminalTypesTest, AnEntryWithoutColoursGetsASessionWithoutColourSequences) {
    start(session, "tintshow-mono");
    ASSERT_TRUE(waitForRow(10, std::string(16, ' ') + " Strike any key to begin"));
    session.send(" ");
    ASSERT_TRUE(waitForRow(25, nextFileBar));
    session.send(" ");
    ASSERT_TRUE(waitForRow(3, " Current file: B.BBS")) << session.rowText(3);
    session.send(" ");
    ASSERT_TRUE(waitForRow(25, lastFileBar));
    EXPECT_EQ(session.rowText(2).rfind("Blinking yellow plain", 0), 0u) << session.rowText(2);
    session.send("x");
    ASSERT_TRUE(session.waitForExit());
    EXPECT_EQ(session.exitStatus(), 0);
    EXPECT_EQ(colourSequences(session.output()), "");
    // Without colours the bars can stand out only through the entry's rev capability, which is
    // ESC[7m.
    EXPECT_NE(session.output().find("\x1b[7m"), std::string::npos) << "the bars in reverse video";
}

// Lines scroll one at a time (speed 8: a frame each), then nonstop to the
// end; the terminal shows the model built here, blinking lines steady.
TEST_F(TerminalTypesTest, AnEntryWithoutScrollingRegionOrBlinkGetsNeitherAndShowsTheModel) {
    fs::path files = directory / "scroll";
    fs::create_directories(files);
    TextScreen model(25);
    model.setWindow(1, 24);
    {
        std::ofstream out(files / "MANY.BBS", std::ios::binary);
        for (int n = 1; n <= 60; ++n) {
            int background = n % 16, foreground = (n * 7) % 16;  // background 8-F: blinking
            std::string text = "line " + std::to_string(n) + " " +
                               std::string(static_cast<std::size_t>((n * 13) % 70), static_cast<char>('a' + n % 26));
            out << "@" << "0123456789ABCDEF"[background] << "0123456789ABCDEF"[foreground] << "@" << text
                << "   \r\n";
            model.setColour(foreground + (background > 7 ? 16 : 0), background & 7);
            model.write(text + " ");
            model.lineEnd();
        }
    }
    model.moveTo(25, 1);
    model.setColour(0, 7);
    model.write(nextFileBar);
    std::ofstream(files / "NEXT.BBS", std::ios::binary) << "next\r\n";
    start(session, "tintshow-ansi", files);
    ASSERT_TRUE(waitForRow(25, statusBar));
    session.send(" ");
    ASSERT_TRUE(waitForRow(24, "line 24 "));
    session.send("8");
    // Paced lines may reach the terminal several to a read when the machine is
    // busy, so a line can scroll past row 23 before it is looked at: wait for
    // the scroll to have come at least that far.
    for (int n = 25; n <= 30; ++n)
        ASSERT_TRUE(session.waitFor([n](const PtySession& s) {
            std::string row = s.rowText(23);
            return row.rfind("line ", 0) == 0 && std::atoi(row.c_str() + 5) >= n;
        }));
    session.send("9n");
    ASSERT_TRUE(waitForRow(25, nextFileBar));
    TerminalCapabilities caps;
    caps.colours = ColourDepth::eight;
    caps.blinks = false;
    EXPECT_EQ(screenDifferences(session.terminal(), model, caps), "");
    session.send("\x1b");
    ASSERT_TRUE(session.waitForExit());
    EXPECT_EQ(session.exitStatus(), 0);
    static const std::regex region("\x1b\\[[0-9;]*r");
    EXPECT_FALSE(std::regex_search(session.output(), region));
    EXPECT_EQ(sgrSequences(session.output(), [](int n) { return n == 5 || n == 25; }), "");
}

}  // namespace
