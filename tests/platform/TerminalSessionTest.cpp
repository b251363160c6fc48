// The terminal session end to end: the child programs of TerminalChild run
// on a pseudo-terminal and are read back by a terminal emulator. The screen
// must equal the model after thousands of scrolled lines, keys must decode
// as the table says, and the terminal must be given back on every way out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/terminal/KeyDecoder.h"
#include "platform/terminal/TerminalSession.h"
#include "tests/platform/TerminalChild.h"
#include "tests/terminal/PtySession.h"
#include "tests/terminal/ScreenCompare.h"

namespace {

// Starts this same test executable again through /proc/self/exe; the mode variable in its
// environment makes it run the child program instead of the tests. env is taken by value, so
// adding the mode does not touch the caller's map.
void spawnChild(PtySession& session, const std::string& mode, int rows = 25, int columns = 80,
                std::map<std::string, std::string> env = {}) {
    env[childModeVariable] = mode;
    session.spawn({std::filesystem::read_symlink("/proc/self/exe").string()}, rows, columns, env);
}

// The model the child built, rebuilt here.
TextScreen childModel(const std::string& mode, int rows) {
    TextScreen model(rows);
    // Any mode other than "flood" gets the waiting screen. The line counts, columns and colours
    // here must match childProgram and showAtBottom, or the comparisons fail. The "paced" program
    // draws the flood screen, so its test asks for "flood".
    floodScreen(model, mode == "flood" ? floodLines : waitLines, [] {});
    model.moveTo(rows, mode == "flood" ? 70 : 60);
    model.setColour(15, 2);
    model.write(mode == "flood" ? "DONE" : "WAITING");
    return model;
}

// Output bytes that are C0 controls other than ESC, CR and LF.
int strayControls(const std::string& output) {
    int n = 0;
    for (char c : output) {
        // Where char is signed, a byte such as 0xC3 would be negative and pass the test for being
        // below 0x20; the cast keeps UTF-8 bytes out of the count.
        auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != 0x1B && b != '\r' && b != '\n') || b == 0x7F) ++n;
    }
    return n;
}

bool rowBlank(const PtySession& s, int row) {
    // A no-break space counts as blank, just like an ordinary space.
    return s.terminal().rowGlyphs(row).find_first_not_of(U" \u00A0") == std::u32string::npos;
}

// The terminal as the child found it: modes, cursor visible, plain colours,
// no scrolling region, and the cursor at the start of an empty row.
// Waits, with the pseudo-terminal left unread, until `done` holds.
bool waitWithoutReading(const std::function<bool()>& done) {
    // The deadline is looked at only after done() has failed, so a condition that already holds
    // succeeds at once. Between looks the thread sleeps 5 ms.
    auto deadline = std::chrono::steady_clock::now() + PtySession::defaultTimeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Checks the state the child left behind, then writes to the emulator as a shell would. That write
// changes the screen, so callers must make their own checks of the final screen before calling
// this.
void expectGivenBack(PtySession& s, int rows, int status = 0) {
    ASSERT_TRUE(s.waitForExit());
    EXPECT_EQ(s.exitStatus(), status);
    EXPECT_TRUE(sameModes(s.modesAtSpawn(), s.modesNow()));
    EXPECT_TRUE(s.terminal().cursorVisible());
    EXPECT_EQ(s.terminal().cursorColumn(), 1);
    EXPECT_TRUE(rowBlank(s, s.terminal().cursorRow())) << s.rowText(s.terminal().cursorRow());
    // What the shell writes next: plain colours, and a line feed on the
    // bottom row scrolls the whole screen.
    std::string bottom = s.rowText(rows);
    // Moves to column 1 of the bottom row, writes x and feeds a line. With the whole screen
    // scrolling, the old bottom row ends up at rows - 1 with x in its first column, which is why
    // the last check compares from the second character on. A scrolling region left set above the
    // bottom row would keep the x from moving up.
    s.terminal().write("\x1b[" + std::to_string(rows) + ";1Hx\n");
    ScreenCell x = s.cellAt(rows - 1, 1);
    EXPECT_EQ(x.glyph, U'x');
    EXPECT_TRUE(x.fg == -1 && x.bg == -1 && !x.bold && !x.blink && !x.reverse);
    EXPECT_EQ(s.rowText(rows - 1).substr(1), bottom.substr(1));
}

// One terminal to imitate. term and noColor go into the child's environment; colours is not passed
// to the child but tells screenDifferences which colour depth to expect on the screen.
struct FloodCase {
    std::string term;
    std::string noColor;
    ColourDepth colours;
    int rows;
    int columns;
};

// Keeps gtest from dumping the case's bytes into every test's name.
void PrintTo(const FloodCase& c, std::ostream* out) {
    *out << c.term << (c.noColor.empty() ? "" : " NO_COLOR") << ' ' << c.columns << 'x' << c.rows;
}

class TerminalFlood : public testing::TestWithParam<FloodCase> {};

}  // namespace

TEST_P(TerminalFlood, ScreenEqualsTheModelAfterThousandsOfLines) {
    const FloodCase& c = GetParam();
    PtySession s;
    spawnChild(s, "flood", c.rows, c.columns, {{"TERM", c.term}, {"NO_COLOR", c.noColor}});
    // "DONE" is drawn after the last flood line, so seeing it means the final screen is on its way
    // and the child is about to wait for a key.
    ASSERT_TRUE(s.waitForText(c.rows, "DONE")) << s.rowText(c.rows);

    TextScreen model = childModel("flood", c.rows);
    EXPECT_EQ(screenDifferences(s.terminal(), model, c.colours), "");
    EXPECT_EQ(s.rowText(c.rows).substr(0, 26), " STATUS ROW - never moves ");
    // The model is 80 columns wide, so a wider terminal must stay blank to the right of it. At 80
    // columns the loop does not run; the 100-column case checks columns 81 to 100 of row 3.
    for (int col = 81; col <= c.columns; ++col) EXPECT_EQ(s.cellAt(3, col).glyph, U' ');
    EXPECT_EQ(s.terminal().cursorRow(), c.rows);
    // "DONE" starts at column 70 and has four characters, which leaves the cursor at 74.
    EXPECT_EQ(s.terminal().cursorColumn(), 74);
    // The flood contains every kind of control byte as a character to display, BEL and ESC among
    // them. If one reached the terminal raw, it would ring, change the title, form an unknown
    // sequence or be counted as a stray control.
    EXPECT_EQ(s.terminal().bells(), 0);
    EXPECT_EQ(s.terminal().titleChanges(), 0);
    EXPECT_EQ(s.terminal().unrecognisedSequences(), 0);
    EXPECT_EQ(strayControls(s.output()), 0);

    // Read while the child still waits for its key. Line editing and echo are off, ISIG stays on
    // so that Ctrl-C raises a signal, and IXON is off so that Ctrl-S and Ctrl-Q arrive as keys.
    termios during = s.modesNow();
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_NE(during.c_lflag & ISIG, 0u);
    EXPECT_EQ(during.c_iflag & IXON, 0u);

    s.send("q");
    expectGivenBack(s, c.rows);
}

// 24 rows by 80 columns is the smallest size the program accepts; 40 by 100 is larger than the
// usual screen in both directions.
INSTANTIATE_TEST_SUITE_P(Terminals, TerminalFlood,
                         testing::Values(FloodCase{"xterm-256color", "", ColourDepth::sixteen, 25, 80},
                                         FloodCase{"linux", "", ColourDepth::eight, 24, 80},
                                         FloodCase{"xterm", "1", ColourDepth::none, 25, 80},
                                         FloodCase{"screen", "", ColourDepth::sixteen, 40, 100}),
                         [](const testing::TestParamInfo<FloodCase>& param) {
                             const FloodCase& c = param.param;
                             std::string name = c.term + (c.noColor.empty() ? "" : "_NO_COLOR") + "_" +
                                                std::to_string(c.columns) + "x" + std::to_string(c.rows);
                             // Test names may hold only letters, digits and underscores, so
                             // "xterm-256color" at 80x25 becomes "xterm_256color_80x25".
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(TerminalKeys, KeysDecodeAsTheTableSays) {
    struct Case {
        std::string bytes;
        Key key;
    };
    // A ch of 0 marks a key known only by its scan code, such as the arrows. Several byte
    // sequences may stand for one key: both "\x1bOP" and "\x1b[[A" give scan code 59.
    const Case cases[] = {
        {"\x1b[A", {0, 72}},  {"\x1bOB", {0, 80}},   {"\x1b[1;5C", {0, 77}}, {"\x1b[D", {0, 75}},   // arrows
        {"\x1bOP", {0, 59}},  {"\x1b[15~", {0, 63}}, {"\x1b[24~", {0, 134}}, {"\x1b[[A", {0, 59}},  // function keys
        {"\x1b[H", {0, 71}},  {"\x1b[4~", {0, 79}},  {"\x1b[5~", {0, 73}},   {"\x1b[3~", {0, 83}},  // editing keys
        {"\x1b", {27, 1}},    {"\r", {13, 28}},      {"\x7f", {8, 14}},      {"n", {'n', 49}},      // Esc alone, Enter
        {"\x13", {19, 0}},    {"\x11", {17, 0}},     {"\xc3\xa9", {0x82, 0}},                       // Ctrl-S/Q, UTF-8
    };
    PtySession s;
    spawnChild(s, "keys");
    ASSERT_TRUE(s.waitForText(1, "READY"));
    int n = 0;
    for (const Case& c : cases) {
        s.send(c.bytes);
        // Each key is sent only after the one before it has been shown. Otherwise the lone ESC
        // would run together with the Enter that follows it and decode as another key. The count
        // in the prefix, closed by a space, tells the new row from the old one even when a key
        // repeats.
        std::string prefix = "KEY " + std::to_string(++n) + " ";
        ASSERT_TRUE(s.waitForText(2, prefix)) << testing::PrintToString(c.bytes);
        std::istringstream fields(s.rowText(2).substr(prefix.size()));
        int ch = -1, scan = -1;
        fields >> ch >> scan;
        EXPECT_EQ(ch, c.key.ch) << testing::PrintToString(c.bytes);
        EXPECT_EQ(scan, c.key.scan) << testing::PrintToString(c.bytes);
    }
    // Ctrl-D makes the "keys" program return, so this is a normal end with status 0.
    s.send("\x04");
    expectGivenBack(s, 25);
}

TEST(TerminalSession, InterruptsGiveTheTerminalBackBelowTheLastScreen) {
    struct Case {
        const char* mode;
        int signal;  // 0: Ctrl-C typed on the terminal
    };
    const Case cases[] = {{"wait-key", 0}, {"wait-key", SIGTERM}, {"wait-sleep", SIGHUP}, {"wait-sleep", SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " signal " + std::to_string(c.signal));
        PtySession s;
        spawnChild(s, c.mode);
        ASSERT_TRUE(s.waitForText(25, "WAITING"));
        if (c.signal == 0) {
            // The terminal's line discipline turns this byte into SIGINT, since ISIG stays on.
            s.send("\x03");
        } else {
            s.signal(c.signal);
        }
        ASSERT_TRUE(s.waitForExit());
        // The child must end by itself with interruptedStatus; being killed by the signal would
        // skip the restoring of the terminal.
        EXPECT_EQ(s.exitSignal(), 0);
        // The last screen stays, scrolled up by one row for the prompt.
        EXPECT_NE(s.rowText(24).find("WAITING"), std::string::npos) << s.rowText(24);
        // Checked here because expectGivenBack scrolls the emulator by one more row.
        EXPECT_EQ(s.terminal().cursorRow(), 25);
        expectGivenBack(s, 25, interruptedStatus);
    }
}

TEST(TerminalSession, HangUpEndsTheProgramQuietly) {
    PtySession s;
    spawnChild(s, "wait-key");
    ASSERT_TRUE(s.waitForText(25, "WAITING"));
    s.hangUp();
    ASSERT_TRUE(s.waitForExit());
    EXPECT_EQ(s.exitStatus(), interruptedStatus);
}

TEST(TerminalSession, UnexpectedExceptionStillGivesTheTerminalBack) {
    PtySession s;
    spawnChild(s, "throw");
    ASSERT_TRUE(s.waitForExit());
    // A failure reported by the outer handler still ends with status 0. The message is the
    // handler's prefix followed by the exception's own text, "unexpected".
    EXPECT_EQ(s.exitStatus(), 0);
    EXPECT_NE(s.output().find("tintshow: unexpected failure: unexpected"), std::string::npos) << s.output();
    EXPECT_TRUE(sameModes(s.modesAtSpawn(), s.modesNow()));
    EXPECT_TRUE(s.terminal().cursorVisible());
}

TEST(TerminalSession, RefusesTerminalsItCannotUse) {
    struct Case {
        int rows, columns;
        std::string message;
    };
    // Each case misses one limit by one and meets the other. The struct gives rows first, while
    // the message gives columns first.
    const Case cases[] = {
        {25, 79, "tintshow needs a terminal of at least 80 columns and 24 rows; this one has 79\u00d725"},
        {23, 80, "tintshow needs a terminal of at least 80 columns and 24 rows; this one has 80\u00d723"},
    };
    for (const Case& c : cases) {
        PtySession s;
        spawnChild(s, "flood", c.rows, c.columns);
        ASSERT_TRUE(s.waitForExit());
        EXPECT_EQ(s.exitStatus(), 0);
        EXPECT_NE(s.output().find(c.message), std::string::npos) << s.output();
        EXPECT_TRUE(sameModes(s.modesAtSpawn(), s.modesNow()));
    }
    PtySession notTerminal;
    // The shell takes the argument after its script as $0, so exec replaces it with the test
    // executable, whose input is /dev/null while its output is still the pseudo-terminal. The mode
    // variable passes through the shell's environment.
    notTerminal.spawn({"/bin/sh", "-c", "exec \"$0\" </dev/null", std::filesystem::read_symlink("/proc/self/exe").string()},
                      25, 80, {{childModeVariable, "flood"}});
    ASSERT_TRUE(notTerminal.waitForExit());
    EXPECT_EQ(notTerminal.exitStatus(), 0);
    // The message is 54 characters long; the cut drops the blanks that fill the row.
    EXPECT_EQ(notTerminal.rowText(1).substr(0, 54), "tintshow: standard input and output must be a terminal");
}

TEST(TerminalSession, ResizeRepaintsAndWaitsWhileTooSmall) {
    PtySession s;
    spawnChild(s, "wait-key");
    ASSERT_TRUE(s.waitForText(25, "WAITING"));
    TextScreen model = childModel("wait-key", 25);
    ASSERT_EQ(screenDifferences(s.terminal(), model, ColourDepth::sixteen), "");
    // The sizes are larger, too narrow, too small both ways, and the first size again. The return
    // to 25 by 80 lets the final check use 25 rows. A 25-row screen is already up, so 24 rows
    // would not be enough here.
    for (auto [rows, columns] : {std::pair{30, 100}, std::pair{25, 60}, std::pair{20, 60}, std::pair{25, 80}}) {
        s.resize(rows, columns);
        bool shown = s.waitFor([&](const PtySession& p) {
            // Too narrow for the long notice: the short one still names the size.
            if (rows < 25 || columns < 80) return p.rowText(rows).rfind("Needs 80x25 (Ctrl-C ends)", 0) == 0;
            return p.terminal().cursorRow() == 25 &&
                   screenDifferences(p.terminal(), model, ColourDepth::sixteen).empty();
        });
        EXPECT_TRUE(shown) << rows << "x" << columns << "\n"
                           << screenDifferences(s.terminal(), model, ColourDepth::sixteen);
    }
    s.send("\x03");
    expectGivenBack(s, 25, interruptedStatus);
}

// A terminal that has stopped reading does not keep an interrupt from
// ending the program.
TEST(TerminalSession, AnInterruptEndsTheProgramWhileTheTerminalTakesNothing) {
    std::filesystem::path report =
        std::filesystem::path(testing::TempDir()) / ("tintshow-stuck-" + std::to_string(::getpid()));
    // A report left by an earlier run would end the wait below before the child had filled the
    // terminal.
    std::filesystem::remove(report);
    PtySession s;
    spawnChild(s, "stuck", 25, 80, {{childReportVariable, report.string()}});
    // Reading output here would make room in the terminal and let the child's writes go on, so the
    // report file is the only sign used.
    ASSERT_TRUE(waitWithoutReading([&] { return std::filesystem::exists(report); }));
    std::filesystem::remove(report);
    s.signal(SIGTERM);
    EXPECT_TRUE(waitWithoutReading([&] {
        siginfo_t info{};
        // WNOWAIT leaves the ended child to be collected by waitForExit below. With WNOHANG the
        // call also returns 0 while the child still runs, leaving si_pid at 0, so the pid must be
        // compared as well.
        return ::waitid(P_PID, static_cast<id_t>(s.pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == s.pid();
    }));
    ASSERT_TRUE(s.waitForExit());
    EXPECT_EQ(s.exitSignal(), 0);
}

TEST(TerminalSession, AReaderThatFallsBehindGetsFewerFramesAndTheSameScreen) {
    std::filesystem::path report =
        std::filesystem::path(testing::TempDir()) / ("tintshow-frames-" + std::to_string(::getpid()));
    std::filesystem::remove(report);
    PtySession s;
    spawnChild(s, "paced", 25, 80, {{childReportVariable, report.string()}});
    // Nothing is read until every line has offered its frame.
    waitWithoutReading([&] { return std::filesystem::exists(report); });
    ASSERT_TRUE(s.waitForText(25, "DONE")) << s.rowText(25);
    int frames = -1;
    std::ifstream(report) >> frames;
    std::filesystem::remove(report);
    EXPECT_GT(frames, 0);
    // The child offers 3000 frames, one per line, and must have sent fewer than 750 of them while
    // nobody was reading.
    EXPECT_LT(frames, floodLines / 4);

    // Skipped frames may cost only intermediate states: the final screen must equal that of the
    // plain flood.
    TextScreen model = childModel("flood", 25);
    EXPECT_EQ(screenDifferences(s.terminal(), model, ColourDepth::sixteen), "");
    s.send("q");
    expectGivenBack(s, 25);
}
