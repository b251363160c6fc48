// The key wait, the message line, the timed wait, the row blanking and the
// message colours, on the fake host.
#include <gtest/gtest.h>

#include "console/Keyboard.h"
#include "console/Messages.h"
#include "tests/support/FakeHost.h"

using namespace std::chrono_literals;

namespace {
// Drives the console routines on a fake screen, keyboard and clock. A test scripts its keys or
// places the cursor, calls the routine, then reads the result from ConsoleState or back from the
// fake. The colour cases build hosts of their own, since they need both monochrome and colour
// screens.
struct ConsoleTest : ::testing::Test {
    FakeHost fake;
    ConsoleSession session{fake.host};
    ConsoleState& console = session.console;
};
// The letters stand here in capitals, so a typed "n" passes because it is upper-cased before it is
// compared.
const std::string pagerKeys = std::string(" 123456789CSNQP") + '\r' + '\x1b';
}  // namespace

TEST_F(ConsoleTest, ShowMessageCentresAndCutsTo76) {
    struct Case {
        std::size_t length;
        int column;
    };
    // Each case on a row of its own, so that no case can hide another.
    int row = 2;
    // The column is 40 less half the shown length, rounded down: 43 gives 40 - 21 = 19, and 80,
    // cut to 76, gives 40 - 38 = 2.
    for (Case c : {Case{80, 2}, Case{43, 19}, Case{57, 12}, Case{1, 40}, Case{0, 40}}) {
        SCOPED_TRACE(c.length);
        pc::moveTo(session.host, row, 5);
        console.messageText = std::string(c.length, 'm');
        showMessage(session);
        std::size_t shown = std::min<std::size_t>(c.length, 76);
        EXPECT_EQ(console.messageText.size(), shown);
        EXPECT_EQ(fake.screen().cursorRow(), row);
        EXPECT_EQ(fake.screen().cursorColumn(), c.column + static_cast<int>(shown));
        std::string expected = std::string(static_cast<std::size_t>(c.column - 1), ' ') + std::string(shown, 'm');
        expected.resize(80, ' ');
        EXPECT_EQ(fake.screen().rowText(row), expected);
        ++row;
    }
}

TEST_F(ConsoleTest, WaitKeyFiltersUpperCasesAndEmptiesTheFilter) {
    fake.keyboard.press("x");
    fake.keyboard.press(upArrowKey);
    fake.keyboard.press("n");
    console.acceptedKeys = pagerKeys;
    waitKey(session);
    EXPECT_EQ(console.lastKey, "N");
    EXPECT_TRUE(console.acceptedKeys.empty());
    EXPECT_FALSE(console.escPressed);
    EXPECT_FALSE(fake.screen().cursorVisible());
}

TEST_F(ConsoleTest, WaitKeyEscEndsAnyWaitAndKeepsTheFilter) {
    fake.keyboard.press(escKey);
    console.acceptedKeys = "\r";
    waitKey(session);
    EXPECT_EQ(console.lastKey, "\x1b");
    EXPECT_TRUE(console.escPressed);
    // An accepted key empties the filter but Esc does not, so the next wait still has it.
    EXPECT_EQ(console.acceptedKeys, "\r");
}

TEST_F(ConsoleTest, WaitKeyWithoutFilterReturnsTheKeyAsRead) {
    fake.keyboard.press("p");
    fake.keyboard.press(upArrowKey);
    waitKey(session);
    EXPECT_EQ(console.lastKey, "p");
    waitKey(session);
    // An extended key leaves just its NUL lead byte; a plain "\0" literal here would make an empty
    // string.
    EXPECT_EQ(console.lastKey, std::string(1, '\0'));
}

TEST_F(ConsoleTest, WaitKeyDiscardsKeysTypedAhead) {
    // Time 0 has already come when the wait starts, so "a" is typed ahead, while a key queued with
    // press() survives.
    fake.keyboard.pressAt(0ns, charKey('a'));
    fake.keyboard.press("b");
    waitKey(session);
    EXPECT_EQ(console.lastKey, "b");
}

TEST_F(ConsoleTest, TimedWaitCountsTenthsAndAKeyEndsIt) {
    timedWait(session, 0);
    EXPECT_EQ(fake.clock.slept, 0ns);

    auto start = fake.clock.now;
    timedWait(session, 3);
    auto waited = fake.clock.now - start;
    // The argument is in seconds, though the wait is counted in tenths: 3 ends after 2900 ms and
    // by 3000.
    EXPECT_GT(waited, 2900ms);
    EXPECT_LE(waited, 3000ms);

    start = fake.clock.now;
    fake.keyboard.pressAt(start + 1234ms, charKey('k'));
    timedWait(session, 5);
    waited = fake.clock.now - start;
    EXPECT_GE(waited, 1234ms);
    // The key is noticed at most a tenth late, 1234 + 100 = 1334, and the wait consumes it.
    EXPECT_LE(waited, 1334ms);
    EXPECT_FALSE(pc::keyWaiting(session.host));
}

TEST_F(ConsoleTest, PollAndFlush) {
    EXPECT_EQ(pollKey(session.host), "");
    fake.keyboard.pressAt(0ns, charKey('n'));
    fake.keyboard.pressAt(0ns, f1Key);
    EXPECT_EQ(pollKey(session.host), "n");
    EXPECT_EQ(pollKey(session.host), (std::string{'\0', char(59)}));
    fake.keyboard.pressAt(0ns, charKey('a'));
    fake.keyboard.pressAt(0ns, charKey('b'));
    flushKeys(session.host);
    EXPECT_FALSE(pc::keyWaiting(session.host));
}

TEST_F(ConsoleTest, ClearRowsBlanksColumns2To78ClampedToTheScreen) {
    for (int r = 20; r <= 25; ++r) {
        pc::moveTo(session.host, r, 1);
        pc::print(session.host, std::string(80, '#'));
    }
    clearRows(session, 22, 30);
    EXPECT_EQ(fake.screen().rowText(21), std::string(80, '#'));
    // Columns 1, 79 and 80 keep their "#" (1 + 77 + 2 = 80), and the last row asked for, 30, stops
    // at 25.
    for (int r = 22; r <= 25; ++r) EXPECT_EQ(fake.screen().rowText(r), "#" + std::string(77, ' ') + "##") << r;
    // A first row past the last one clears nothing.
    clearRows(session, 21, 20);
    EXPECT_EQ(fake.screen().rowText(21), std::string(80, '#'));
}

TEST(ConsoleColours, SetUiColoursNormalisesForTheScreen) {
    struct Case {
        bool colour;
        int fg, bg, wantFg, wantBg;
    };
    const Case cases[] = {
        {false, 7, 7, 0, 7},     // monochrome: black on white
        {false, 20, 3, 31, 0},   // monochrome: blinking bright white on black
        {false, 15, 0, 15, 0},   // monochrome message colours stay
        {true, 15, 0, 14, 1},    // colour: yellow on blue
        {true, 12, 4, 12, 4},    // colour: unchanged
        {true, 31, 0, 30, 1},    // colour: blinking yellow on blue
        {true, 7, 2, 11, 2},     // colour: light cyan
    };
    for (const Case& c : cases) {
        FakeHost fake(25, c.colour);
        ConsoleSession session(fake.host);
        ConsoleState& console = session.console;
        // setUiColours rewrites both arguments in place, so it gets copies and the table keeps the
        // inputs for the failure text. Blink adds 16 to the foreground: 31 is 15 + 16.
        int fg = c.fg, bg = c.bg;
        setUiColours(session, fg, bg);
        EXPECT_EQ(fg, c.wantFg) << c.fg << " on " << c.bg;
        EXPECT_EQ(bg, c.wantBg) << c.fg << " on " << c.bg;
        EXPECT_EQ(fake.screen().foreground(), c.wantFg);
        EXPECT_EQ(console.screenRowLimit, 25);
    }
}
