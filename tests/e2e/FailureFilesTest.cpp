// Hostile display files and file-system faults through the whole program:
// escape sequences shown as glyphs, binary and oversized files, entries that
// cannot be read, files that vanish and directories without access. Each
// session ends with exit status 0 and the terminal given back. After the
// orderly end's line end the screen has moved up one row, so a message shown
// on row 22 is read on row 21.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "platform/terminal/TerminalCapabilities.h"
#include "screen/TextScreen.h"
#include "tests/e2e/FailureFixture.h"
#include "tests/terminal/ScreenCompare.h"
#include "viewer/Driver.h"
#include "viewer/Pager.h"

namespace fs = std::filesystem;

namespace {

// The same bytes on every run: std::mt19937's sequence is fixed by the
// standard. Ctrl-Z ends a display file, so it can be left out.
std::string randomBytes(std::size_t size, bool withCtrlZ) {
    std::mt19937 generator(20240611);
    std::string bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        char byte = static_cast<char>(generator() & 0xFF);
        if (byte == 26 && !withCtrlZ) continue;
        bytes.push_back(byte);
    }
    return bytes;
}

std::string numberedLines(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) text += "line " + std::to_string(n) + "\r\n";
    return text;
}

std::uint8_t attributeAt(const PtySession& session, int row, int column) {
    return pcAttributeOf(session.cellAt(row, column), ColourDepth::sixteen).value_or(0xFF);
}

}  // namespace

// ---------------------------------------------------------------------------
// Files the store cannot take: the element error, and the program ends at once.

struct StoreRefusal {
    const char* name;
    std::string (*content)();
    int code;
    int firstElement;  // the line reported lies in firstElement..lastElement
    int lastElement;
};

class StoreRefusalTest : public FailureTest, public ::testing::WithParamInterface<StoreRefusal> {};

TEST_P(StoreRefusalTest, EndsWithTheElementError) {
    const StoreRefusal& refusal = GetParam();
    writeBytes("BIG.BBS", refusal.content());
    start({"BIG.BBS"});
    ASSERT_TRUE(session.waitForExit(timeout)) << screenDump();
    std::string prefix = "ECode error: " + std::to_string(refusal.code) + ", Element: ";
    std::string row = session.rowText(21);
    std::size_t at = row.find(prefix);
    ASSERT_NE(at, std::string::npos) << screenDump();
    int element = std::atoi(row.c_str() + at + prefix.size());
    EXPECT_GE(element, refusal.firstElement);
    EXPECT_LE(element, refusal.lastElement);
    EXPECT_TRUE(centredOnRow(21, prefix + std::to_string(element)));
    EXPECT_EQ(session.rowText(25).find_first_not_of(' '), std::string::npos) << screenDump();
    expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StoreRefusalTest,
    ::testing::Values(
        StoreRefusal{"LineOf70000Bytes",
                     [] { return "one\r\ntwo\r\n" + std::string(70000, 'x') + "\r\nfour\r\n"; }, 10, 3, 3},
        StoreRefusal{"Lines4001", [] { return numberedLines(4001); }, 8, 4001, 4001},
        // The store's memory (a megabyte) runs out before its 4,000 lines
        // do; how many lines fit depends on the store's own overhead.
        StoreRefusal{"LinesOf300Bytes",
                     [] {
                         std::string text;
                         for (int n = 0; n < 4000; ++n) text += std::string(300, 'x') + "\r\n";
                         return text;
                     },
                     10, 3000, 3496},
        // Ten megabytes of random bytes without a Ctrl-Z: a carriage return
        // every 256 bytes or so, so the line count runs out first.
        StoreRefusal{"RandomBytesWithoutCtrlZ", [] { return randomBytes(10 << 20, false); }, 8, 4001, 4001}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// ---------------------------------------------------------------------------
// Files with nothing to show, or only what comes before a Ctrl-Z.

struct Unshowable {
    const char* name;
    std::string (*content)();
    int rowsWithText;  // of the text window, at END OF FILE
};

class UnshowableTest : public FailureTest, public ::testing::WithParamInterface<Unshowable> {};

TEST_P(UnshowableTest, GoesStraightToEndOfFile) {
    writeBytes("ODD.BBS", GetParam().content());
    start({"ODD.BBS"});
    ASSERT_TRUE(waitForRowText(10, "Strike any key to begin")) << screenDump();
    session.send(" ");
    ASSERT_TRUE(waitForRowStart(25, lastFileBar)) << screenDump();
    int rowsWithText = 0;
    for (int row = 1; row <= 24; ++row)
        if (session.rowText(row).find_first_not_of(' ') != std::string::npos) ++rowsWithText;
    EXPECT_EQ(rowsWithText, GetParam().rowsWithText) << screenDump();
    EXPECT_EQ(session.terminal().titleChanges(), 0);
    session.send("x");
    expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, UnshowableTest,
    ::testing::Values(Unshowable{"Empty", [] { return std::string(); }, 0},
                      Unshowable{"OnlyNulBytes", [] { return std::string(4096, '\0'); }, 0},
                      Unshowable{"NulBytesAndLineEnds", [] { return std::string("\0\r\n\0\0\r\n", 7); }, 0},
                      // Ten megabytes of random bytes: read only up to the
                      // first Ctrl-Z, whose line fills three rows.
                      Unshowable{"RandomBytes", [] { return randomBytes(10 << 20, true); }, 3}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// ---------------------------------------------------------------------------

TEST_F(FailureTest, EscapeSequencesInAFileAreShownAsGlyphs) {
    writeBytes("ANSI.BBS",
               "\x1b[2J\x1b[31mRED\x1b[0m\r\n"                   // clear the screen, colours
               "\x1b]0;pwned\x07title\r\n"                       // a window-title request
               "\x1b[H\x1b[5;5Hmoved\r\n"                        // cursor moves
               "\x9b" "31mC1\r\n"                                // the one-byte CSI
               "\x1b[?25l\x1b[?1049h\x1b[1;5r\x1b[6n\x1b" "c\r\n");  // hide, switch, region, report, reset
    start({"ANSI.BBS"});
    ASSERT_TRUE(waitForRowText(10, "Strike any key to begin")) << screenDump();
    session.send(" ");
    ASSERT_TRUE(waitForRowStart(25, lastFileBar)) << screenDump();

    const char* const shown[] = {
        "←[2J←[31mRED←[0m ",
        "←]0;pwned•title ",
        "←[H←[5;5Hmoved ",
        "¢31mC1 ",
        "←[?25l←[?1049h←[1;5r←[6n←c ",
    };
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(session.rowText(row).rfind(shown[row - 1], 0), 0u) << screenDump();
    for (int column : {1, 10, 12}) EXPECT_EQ(attributeAt(session, 1, column), makeAttribute(7, 0)) << column;
    for (int row = 6; row <= 24; ++row)
        EXPECT_EQ(session.rowText(row).find_first_not_of(' '), std::string::npos) << screenDump();

    const VirtualTerminal& terminal = session.terminal();
    EXPECT_EQ(terminal.titleChanges(), 0);
    EXPECT_EQ(terminal.bells(), 0);
    EXPECT_EQ(terminal.unrecognisedSequences(), 0);
    EXPECT_TRUE(terminal.cursorVisible());  // the key wait shows it
    EXPECT_EQ(terminal.cursorRow(), 25);
    session.send("x");
    expectTerminalGivenBack();
}

// ---------------------------------------------------------------------------
// Entries that are not regular files are left out of the listing, so the
// program never opens them (a FIFO would block the open or the read).

struct OddEntry {
    const char* name;
    void (*make)(const fs::path& file);
};

class OddEntryTest : public FailureTest, public ::testing::WithParamInterface<OddEntry> {};

TEST_P(OddEntryTest, IsLeftOutOfTheListing) {
    ASSERT_NO_FATAL_FAILURE(GetParam().make(path("ODD.BBS")));
    writeBytes("OK.BBS", "fine\r\n");
    start({"*.BBS"});
    // One match: no count line, the one file introduced on row 8.
    ASSERT_TRUE(waitForRowText(10, "Strike any key to begin")) << screenDump();
    EXPECT_EQ(session.rowText(6).find_first_not_of(' '), std::string::npos) << screenDump();
    EXPECT_EQ(session.rowText(8).substr(0, 22), " Current file: OK.BBS ");
    session.send(" ");
    ASSERT_TRUE(waitForRowStart(25, lastFileBar)) << screenDump();
    EXPECT_EQ(session.rowText(1).substr(0, 5), "fine ");
    session.send("x");
    expectTerminalGivenBack();
}

TEST_P(OddEntryTest, NamedAloneMatchesNothing) {
    ASSERT_NO_FATAL_FAILURE(GetParam().make(path("ODD.BBS")));
    start({"ODD.BBS"});
    ASSERT_TRUE(session.waitForExit(timeout)) << screenDump();
    // Only the banner was shown; the final line end moved it up one row.
    EXPECT_EQ(session.rowText(1).rfind(std::string(bannerLines[1]), 0), 0u) << screenDump();
    for (int row = 3; row <= 25; ++row)
        EXPECT_EQ(session.rowText(row).find_first_not_of(' '), std::string::npos) << screenDump();
    expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, OddEntryTest,
    ::testing::Values(OddEntry{"Fifo", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
                      OddEntry{"SymbolicLinkLoop",
                               [](const fs::path& file) { fs::create_symlink(file.filename(), file); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// ---------------------------------------------------------------------------
// A listed file removed before its turn: the open fails with file not found.

class RemovedFileTest : public FailureTest {
protected:
    // A.BBS shown to its end, then B.BBS removed before the key that loads it.
    void removeTheSecondAtTheFirstsEnd(std::string_view firstContent) {
        writeBytes("A.BBS", firstContent);
        writeBytes("B.BBS", "never shown\r\n");
        start({"*.BBS"});
        ASSERT_TRUE(waitForRowText(10, "Strike any key to begin")) << screenDump();
        session.send(" ");
        ASSERT_TRUE(waitForRowStart(25, nextFileBar)) << screenDump();
        fs::remove(path("B.BBS"));
        session.send("\r");
    }
};

TEST_F(RemovedFileTest, IsReportedAsNotFound) {
    ASSERT_NO_FATAL_FAILURE(removeTheSecondAtTheFirstsEnd("line 1\r\nline 2\r\n"));
    ASSERT_TRUE(waitForRowText(23, "Program will terminate in 5 seconds")) << screenDump();
    EXPECT_TRUE(centredOnRow(21, " ++ TRACEBACK: 53"));
    EXPECT_TRUE(centredOnRow(22, ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<"));
    EXPECT_TRUE(centredOnRow(23, " Program will terminate in 5 seconds - or strike any key "));
    session.send(" ");  // cuts the wait short
    expectTerminalGivenBack();
}

TEST_F(RemovedFileTest, InterruptDuringTheNoticeGivesTheTerminalBack) {
    ASSERT_NO_FATAL_FAILURE(removeTheSecondAtTheFirstsEnd("line 1\r\n"));
    ASSERT_TRUE(waitForRowText(23, "Program will terminate in 5 seconds")) << screenDump();
    session.signal(SIGTERM);
    expectTerminalGivenBack();
}

TEST_F(RemovedFileTest, AfterAnEmptyOneIsReportedWithTheListingsCode) {
    // No line has been stored since the listing, so its "no more files"
    // result is still the last one, and the trap reports it.
    ASSERT_NO_FATAL_FAILURE(removeTheSecondAtTheFirstsEnd(""));
    ASSERT_TRUE(session.waitForExit(timeout)) << screenDump();
    EXPECT_TRUE(centredOnRow(21, "ECode error: 274, Element: 1"));
    EXPECT_EQ(session.rowText(20).find_first_not_of(' '), std::string::npos) << screenDump();  // no traceback
    expectTerminalGivenBack();
}

// ---------------------------------------------------------------------------
// No access, for a user who is not root.

TEST_F(FailureTest, UnreadableDirectoryEndsTheListingWithItsSearchCode) {
    if (!canRunAsNobody()) GTEST_SKIP() << "cannot start a child as an unprivileged user";
    fs::create_directory(path("SUB"));
    writeBytes("SUB/A.BBS", "hidden\r\n");
    fs::permissions(path("SUB"), fs::perms::none);
    start({"SUB\\*.BBS"}, true);
    ASSERT_TRUE(session.waitForExit(timeout)) << screenDump();
    EXPECT_TRUE(centredOnRow(21, "ECode error: 261, Element: 4000"));
    expectTerminalGivenBack();
}

TEST_F(FailureTest, UnreadableFileIsRefusedWithTheAccessMessage) {
    if (!canRunAsNobody()) GTEST_SKIP() << "cannot start a child as an unprivileged user";
    writeBytes("LOCKED.BBS", "secret\r\n");
    fs::permissions(path("LOCKED.BBS"), fs::perms::none);
    start({"LOCKED.BBS"}, true);
    ASSERT_TRUE(waitForRowText(23, "Program will terminate in 15 seconds")) << screenDump();
    EXPECT_EQ(session.rowText(21).find_first_not_of(' '), std::string::npos) << screenDump();
    EXPECT_TRUE(centredOnRow(22, "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY"));
    EXPECT_TRUE(centredOnRow(23, "Program will terminate in 15 seconds - or strike any key"));
    EXPECT_EQ(attributeAt(session, 23, 20), makeAttribute(7, 0));
    session.send(" ");
    expectTerminalGivenBack();
}
