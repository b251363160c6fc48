// The error trap, its reports and the orderly end, on the fake host. The
// end scrolls the whole screen up one row, so a message shown on row r is
// read back from row r - 1.
#include <gtest/gtest.h>

#include "console/Messages.h"
#include "errors/ErrorExits.h"
#include "platform/host/HostFiles.h"
#include "tests/support/FakeHost.h"

using namespace std::chrono_literals;

namespace {
// Each test gets a fresh fixture. `fake` is declared before `session` because the session is built
// on its host, and `console` and `errors` are references into that session, so a test can set up
// state before the failure and read it afterwards.
struct ErrorExitsTest : ::testing::Test {
    FakeHost fake;
    ErrorSession session{fake.host};
    ConsoleState& console = session.console;
    ErrorState& errors = session.errors;
    void SetUp() override {
        installErrorTrap(session);
        // Rows 1 to 24 are filled with dots so that a row the trap has blanked can be told from
        // one it never touched. Row 25 is left alone.
        for (int r = 1; r <= 24; ++r) {
            pc::moveTo(session.host, r, 1);
            pc::print(session.host, std::string(80, '.'));
        }
    }
    // Runs the trap for `number` and returns how long it waited.
    std::chrono::nanoseconds trap(int number) {
        // Time is read from the fake host's clock, so a notice of 15 seconds can be measured
        // without really waiting. ProgramEnd has to come out of runTrapped; a RunTimeFailure that
        // escaped would fail the test.
        auto start = fake.clock.now;
        EXPECT_THROW(runTrapped(session, [&] { throw RunTimeFailure{number}; }), ProgramEnd);
        return fake.clock.now - start;
    }
    std::string shownOnRow(int row) { return fake.screen().rowText(row - 1); }
    static std::string centred(const std::string& text) {
        // The text starts after 39 less half its length, rounded down: the 43 characters of the
        // PLEASE WRITE DOWN line get 39 - 21 = 18 spaces and end at column 61. The subtraction is
        // unsigned, so the text must be shorter than 80 characters.
        std::string row = std::string(static_cast<std::size_t>(39 - text.size() / 2), ' ') + text;
        return row;
    }
};
}  // namespace

TEST_F(ErrorExitsTest, FileNotFoundShowsTracebackAndAsksToWriteItDown) {
    auto waited = trap(53);
    EXPECT_EQ(fake.presenter.tones, (std::vector<int>{660, 550}));
    EXPECT_EQ(errors.errorNumber, 53);
    EXPECT_EQ(shownOnRow(20).substr(1, 77), std::string(77, ' '));
    // The 17 characters are centred too: 39 - 8 = 31 columns come before them.
    EXPECT_EQ(shownOnRow(21).substr(31, 17), " ++ TRACEBACK: 53");
    // Column 1 keeps its dot from SetUp, so the first space of the centred text is replaced by
    // one.
    EXPECT_EQ(shownOnRow(22).substr(0, 61), "." + centred(">>PLEASE WRITE DOWN THE ERROR INFORMATION<<").substr(1));
    EXPECT_NE(shownOnRow(23).find(" Program will terminate in 5 seconds - or strike any key "), std::string::npos);
    EXPECT_GT(waited, 4900ms);
    EXPECT_LE(waited, 5000ms);
}

TEST_F(ErrorExitsTest, KeyCutsTheNoticeShort) {
    // The key has to be scheduled before the trap runs, since the trap returns only when the
    // program ends. The limit of 700ms leaves 200ms for the key to be noticed.
    fake.keyboard.pressAt(fake.clock.now + 500ms, charKey(' '));
    EXPECT_LT(trap(53), 700ms);
}

TEST_F(ErrorExitsTest, PendingResultCodeGivesTheElementErrorAtOnce) {
    // A result code set before the failure takes the place of the report for 53, which would
    // otherwise show a traceback and wait 5 seconds.
    errors.resultCode = 274;
    errors.elementNumber = 4000;
    auto waited = trap(53);
    EXPECT_EQ(waited, 0ns);
    EXPECT_EQ(shownOnRow(21).substr(1, 77), std::string(77, ' '));
    EXPECT_NE(shownOnRow(22).find("ECode error: 274, Element: 4000"), std::string::npos);
}

TEST_F(ErrorExitsTest, DiskErrorsGetTheirOwnMessageAndA15SecondNotice) {
    auto waited = trap(71);
    EXPECT_NE(shownOnRow(22).find("FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER"), std::string::npos);
    std::string notice = "Program will terminate in 15 seconds - or strike any key";
    auto at = shownOnRow(23).find(notice);
    ASSERT_NE(at, std::string::npos);
    // The notice was written on row 23 and is on row 22 after the scroll. `at` counts from 0 and
    // cell columns from 1, hence the + 1.
    EXPECT_EQ(fake.screen().cell(22, static_cast<int>(at) + 1).attr, makeAttribute(7, 0));
    EXPECT_EQ(shownOnRow(21).substr(1, 77), std::string(77, ' '));
    EXPECT_GT(waited, 14900ms);
}

TEST_F(ErrorExitsTest, NumbersAbove72EndAtOnceWithBlankRows) {
    EXPECT_EQ(trap(76), 0ns);
    EXPECT_EQ(fake.presenter.tones.size(), 2u);
    for (int r = 20; r <= 23; ++r) EXPECT_EQ(shownOnRow(r).substr(1, 77), std::string(77, ' ')) << r;
}

TEST_F(ErrorExitsTest, FatalMessageSetAtTheFailureIsShownOnRow20) {
    // Number 76 leaves row 20 blank by itself, as the test before shows, so text found there can
    // come only from this message.
    errors.fatalMessage = "A.BBS B.BBS - bad filename.";
    trap(76);
    EXPECT_NE(shownOnRow(20).find(errors.fatalMessage), std::string::npos);
    EXPECT_TRUE(console.messageText.empty());
}

TEST_F(ErrorExitsTest, FailuresAreNotTrappedAfterTheEnd) {
    // With the flag off, the failure still becomes ProgramEnd, but no report is made: not even the
    // two tones sound.
    errors.trapInstalled = false;
    EXPECT_THROW(runTrapped(session, [] { throw RunTimeFailure{53}; }), ProgramEnd);
    EXPECT_TRUE(fake.presenter.tones.empty());
}

TEST_F(ErrorExitsTest, FatalMessageExitClearsAndCentresOnRow12) {
    errors.fatalMessage = "A.BBS B.BBS - bad filename.";
    pc::setTextWindow(session.host, 1, 24);
    EXPECT_THROW(fatalMessageExit(session), ProgramEnd);
    std::string row = shownOnRow(12);
    // The message has 27 characters, so 39 - 13 = 26 spaces come first and its first letter is in
    // column 27, where the attribute is read.
    EXPECT_EQ(row.substr(0, 26 + errors.fatalMessage.size()), std::string(26, ' ') + errors.fatalMessage);
    EXPECT_EQ(fake.screen().cell(11, 27).attr, makeAttribute(15, 0));
    EXPECT_EQ(shownOnRow(2), std::string(80, ' '));
}

TEST_F(ErrorExitsTest, TerminateLeavesTheScreenScrolledAndTheCursorOnTheBottomRow) {
    // The window and colours start out different from the values expected at the end, so the
    // checks fail if the exit does not reset them.
    pc::setTextWindow(session.host, 1, 24);
    pc::setColour(session.host, 14, 1);
    EXPECT_THROW(terminateProgram(session), ProgramEnd);
    const TextScreen& s = fake.screen();
    EXPECT_EQ(s.windowTop(), 1);
    EXPECT_EQ(s.windowBottom(), 25);
    EXPECT_EQ(s.cursorRow(), 25);
    EXPECT_EQ(s.cursorColumn(), 1);
    EXPECT_EQ(s.foreground(), 7);
    EXPECT_EQ(s.background(), 0);
    // These dots were on row 24 and have moved up one. The row below them is the old row 25, which
    // SetUp never filled.
    EXPECT_EQ(s.rowText(23), std::string(80, '.'));
    EXPECT_EQ(s.rowText(24), std::string(80, ' '));
    EXPECT_FALSE(errors.trapInstalled);
}

TEST_F(ErrorExitsTest, EveryExitClosesTheOpenFiles) {
    std::string path = ::testing::TempDir() + "errors_open_file.txt";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // The test never closes this file itself, so the count can fall to 0 only through the trap's
    // end.
    openForReading(session.files, path);
    EXPECT_EQ(openFileCount(session.files), 1);
    trap(53);
    EXPECT_EQ(openFileCount(session.files), 0);
}

// 69 is the last number with a traceback; 70, 71 and 72 each have their own
// message and the 15-second notice, with no traceback line.
TEST_F(ErrorExitsTest, TheBoundaryBetweenTracebackAndDiskMessages) {
    struct Case {
        int number;
        const char* row22;
    };
    const Case cases[] = {
        {69, ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<"},
        {70, "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY"},
        {71, "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER"},
        {72, "FAULTY FLOPPY DISK - PLEASE USE ANOTHER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The end of the previous case switched the trap off and scrolled the screen. Without a
        // new SetUp the next failure would give no report, and old text could be mistaken for new.
        SetUp();
        auto waited = trap(c.number);
        bool disk = c.number >= 70;
        // The expected row is the dot in column 1, the centred text, then blanks up to column 78;
        // the padding is added in excess and cut to length.
        EXPECT_EQ(shownOnRow(22).substr(0, 78), ("." + centred(c.row22).substr(1)).append(78, ' ').substr(0, 78));
        std::string traceback = " ++ TRACEBACK: " + std::to_string(c.number);
        EXPECT_EQ(shownOnRow(21).find(traceback) != std::string::npos, !disk);
        EXPECT_GT(waited, disk ? 14900ms : 4900ms);
        EXPECT_LE(waited, disk ? 15000ms : 5000ms);
    }
}

TEST_F(ErrorExitsTest, ExhaustedMemoryIsFailureSeven) {
    EXPECT_THROW(runTrapped(session, [] { throw std::bad_alloc(); }), ProgramEnd);
    EXPECT_EQ(errors.errorNumber, 7);
    // With one digit the line is 16 characters long, and 39 - 8 still puts it after 31 columns.
    EXPECT_EQ(shownOnRow(21).substr(31, 16), " ++ TRACEBACK: 7");
}
