// FailureTest: fixtures in a temporary directory, the program started on a
// pseudo-terminal (under setpriv when it has to run unprivileged), and the
// checks of the terminal it leaves behind.
#include "tests/e2e/FailureFixture.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "tests/e2e/TestDirectory.h"
#include "viewer/Pager.h"

namespace fs = std::filesystem;

namespace {
const std::string pauseText = "[C]ontinue, [N]onstop, [P]rev, [S]top";
}  // namespace

FailureTest::FailureTest() {
    directory = freshTestDirectory("fail");
    // Readable by the unprivileged user too, whatever the umask.
    fs::permissions(directory, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
}

// Cleanup uses the error_code overloads throughout, so a failed removal cannot throw out of the
// destructor. The error file goes separately because it lies beside the directory, where
// remove_all does not reach it.
FailureTest::~FailureTest() {
    std::error_code ignored;
    fs::remove(errorFile(), ignored);
    // A directory a test made unreadable must become removable again.
    for (auto it = fs::recursive_directory_iterator(directory, fs::directory_options::skip_permission_denied,
                                                    ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Access is restored on the visit to a directory, before increment() tries to descend into
        // it. is_directory follows links, so symbolic links are left out; otherwise the mode of a
        // target outside the test directory could change.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(directory, ignored);
}

void writeFileBytes(const fs::path& file, std::string_view bytes) {
    {
        // The inner block closes the stream, which flushes the bytes before the mode is set and
        // before a test starts the program.
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // This replaces the whole mode with 0644, so the umask has no say in whether the unprivileged
    // user can read the file.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
}

void FailureTest::writeBytes(const std::string& name, std::string_view bytes) const {
    writeFileBytes(path(name), bytes);
}

void FailureTest::writeNumberedLines(const std::string& name, int count) const {
    std::string text;
    for (int n = 1; n <= count; ++n) text += "line " + std::to_string(n) + "\r\n";
    writeBytes(name, text);
}

void FailureTest::start(const std::vector<std::string>& arguments, bool asNobody) {
    std::vector<std::string> argv;
    // Only root has to change user; any other user is unprivileged already and runs the program
    // directly.
    if (asNobody && ::geteuid() == 0) {
        argv = {"setpriv", "--reuid=" + std::to_string(nobody), "--regid=" + std::to_string(nobody),
                "--clear-groups"};
    }
    argv.push_back(TINTSHOW_BINARY);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Standard error goes to a file beside the directory, so that the screen
    // is the program's alone and the line said after it can be read.
    fs::remove(errorFile());
    // The trailing "sh" becomes $0, so "$@" starts at setpriv or the program. exec puts that
    // command in the shell's place, so the exit status and signals the session sees are its own.
    // The shell opens the error file before setpriv drops root, so the unprivileged user needs no
    // write access to it. An empty TINTSHOW_TEST_INPUT leaves standard input on the terminal.
    argv.insert(argv.begin(), {"/bin/sh", "-c",
                               "if [ -n \"$TINTSHOW_TEST_INPUT\" ]; then exec \"$@\" 2>\"$TINTSHOW_TEST_ERRORS\" "
                               "<\"$TINTSHOW_TEST_INPUT\"; fi; exec \"$@\" 2>\"$TINTSHOW_TEST_ERRORS\"",
                               "sh"});
    session.spawn(argv, 25, 80,
                  {{"TERM", "xterm-256color"},
                   {"NO_COLOR", ""},
                   {"COLORTERM", colourTerm},
                   {"TINTSHOW_TEST_ERRORS", errorFile().string()},
                   {"TINTSHOW_TEST_INPUT", standardInput}},
                  directory.string());
}

fs::path FailureTest::errorFile() const { return directory.string() + ".stderr"; }

// Gives an empty string when the file does not exist.
std::string FailureTest::standardError() const {
    std::ifstream in(errorFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Tries the change of user in a forked child, since the test process could not take its own root
// identity back afterwards.
bool FailureTest::canRunAsNobody() {
    if (::geteuid() != 0) return true;
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // The user id goes last: once it is dropped, the process may no longer change its groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(1);
        // access() judges by the real user id, which setuid has changed too when called as root,
        // so this asks whether nobody can reach and execute the program.
        if (::getuid() != nobody || ::access(TINTSHOW_BINARY, X_OK) != 0) ::_exit(1);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execlp("setpriv", "setpriv", "--version", static_cast<char*>(nullptr));
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Status 0 means the identity change worked and setpriv was found and ran; a failed step ends
    // in _exit(1).
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool FailureTest::waitForRowStart(int row, std::string_view text) {
    return session.waitFor([&](const PtySession& s) { return s.rowText(row).rfind(text, 0) == 0; }, timeout);
}

bool FailureTest::waitForRowText(int row, std::string_view text) {
    return session.waitFor([&](const PtySession& s) { return s.rowText(row).find(text) != std::string::npos; },
                           timeout);
}

// Looks for a row starting with the text on every row but the bottom one.
bool FailureTest::waitForAnyRow(std::string_view text) {
    return session.waitFor(
        [&](const PtySession& s) {
            for (int row = 1; row < s.terminal().rows(); ++row)
                if (s.rowText(row).rfind(text, 0) == 0) return true;
            return false;
        },
        timeout);
}

::testing::AssertionResult FailureTest::centredOnRow(int row, std::string_view text) const {
    // A text of 28 characters starts at column 40 - 14 = 26, one of 17 at 40 - 8 = 32. The text
    // may have at most 79 characters; 80 would give column 0, before the row's start.
    int column = 40 - static_cast<int>(text.size()) / 2;
    std::u32string glyphs = session.terminal().rowGlyphs(row);
    // Widens byte by byte, so the text has to be plain ASCII.
    std::u32string want(text.begin(), text.end());
    if (glyphs.compare(static_cast<std::size_t>(column - 1), want.size(), want) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row " << row << " should show \"" << text << "\" from column "
                                         << column << ":\n"
                                         << screenDump();
}

std::string FailureTest::screenDump() const {
    std::string dump;
    for (int row = 1; row <= session.terminal().rows(); ++row) {
        char number[16];
        std::snprintf(number, sizeof number, "%2d|", row);
        dump += number + session.rowText(row) + "|\n";
    }
    return dump;
}

// Each stage is reached through the earlier prompts, so the file must be long enough to pause. A
// failed ASSERT only returns from here; callers have to check for a fatal failure themselves.
void FailureTest::goTo(Stage stage) {
    ASSERT_TRUE(waitForRowText(10, "Strike any key to begin")) << screenDump();
    if (stage == Stage::startPrompt) return;
    session.send(" ");
    ASSERT_TRUE(waitForRowText(24, pauseText)) << screenDump();
    if (stage == Stage::pausePrompt) return;
    if (stage == Stage::endOfFilePrompt) {
        session.send("n");
        ASSERT_TRUE(waitForRowStart(25, nextFileBar)) << screenDump();
        return;
    }
    // Speed 1 leaves about a quarter of a second after each line, so the
    // lines after this one are still to come when the test goes on.
    session.send("1");
    ASSERT_TRUE(waitForAnyRow("line 27 ")) << screenDump();
}

// Call this after the test's own screen checks, because it scrolls the screen and writes on it.
void FailureTest::expectTerminalGivenBack() {
    ASSERT_TRUE(session.waitForExit(timeout)) << screenDump();
    EXPECT_EQ(session.exitStatus(), 0) << "ended by signal " << session.exitSignal();
    EXPECT_EQ(modesText(session.modesNow()), modesText(session.modesAtSpawn()));
    VirtualTerminal& terminal = session.terminal();
    EXPECT_TRUE(terminal.cursorVisible());
    EXPECT_EQ(terminal.cursorColumn(), 1);
    // A line end on the bottom row scrolls the whole screen only when no
    // scrolling region is left set.
    terminal.write("\x1b[2;1HSCROLLED\x1b[" + std::to_string(terminal.rows()) + ";1H\n");
    // The word written on row 2 must have moved up to row 1.
    EXPECT_EQ(terminal.rowText(1).substr(0, 8), "SCROLLED") << screenDump();
    terminal.write("x");
    // The cursor has moved past the x, so its cell is one column back. Any colour or attribute the
    // program left switched on would show in it.
    ScreenCell x = terminal.cellAt(terminal.cursorRow(), terminal.cursorColumn() - 1);
    EXPECT_EQ(x.glyph, U'x');
    EXPECT_TRUE(x.fg == -1 && x.bg == -1 && !x.bold && !x.blink && !x.reverse);
}

// Joins the fields in hexadecimal with colons, so two sets of modes compare as strings and a
// failed EXPECT_EQ prints both.
std::string modesText(const termios& modes) {
    char field[16];
    std::string text;
    auto add = [&](unsigned long value) {
        std::snprintf(field, sizeof field, "%lx", value);
        if (!text.empty()) text += ':';
        text += field;
    };
    add(modes.c_iflag);
    add(modes.c_oflag);
    add(modes.c_cflag);
    add(modes.c_lflag);
    for (cc_t c : modes.c_cc) add(c);
    add(modes.c_line);
    add(cfgetispeed(&modes));
    add(cfgetospeed(&modes));
    return text;
}
