// The terminal keyboard on a pipe, with an injected clock: the quiet time
// that makes a lone ESC the Esc key passes only when the test moves the
// clock, the flush before a prompt forgets an ESC typed ahead, and a
// watched source is looked at by every poll and ends a wait.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string_view>

#include "platform/terminal/InputSignal.h"
#include "platform/terminal/TerminalKeyboard.h"
#include "tests/support/FakeHost.h"

namespace {

struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe() {
        ::close(ends[0]);
        ::close(ends[1]);
    }
};

class TerminalKeyboardTest : public ::testing::Test {
protected:
    void type(std::string_view bytes) {
        ASSERT_EQ(::write(pipe.ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void wait(std::chrono::milliseconds length) { clock.now += length; }

    Pipe pipe;
    FakeClock clock;
    TerminalKeyboard keyboard{pipe.ends[0], clock};
};

}  // namespace

TEST_F(TerminalKeyboardTest, LoneEscapeIsEscOnceTheQuietTimeHasPassed) {
    type("\x1b");
    EXPECT_FALSE(keyboard.keyWaiting());
    wait(TerminalKeyboard::escapeWait - std::chrono::milliseconds(1));
    EXPECT_FALSE(keyboard.keyWaiting());
    wait(std::chrono::milliseconds(1));
    ASSERT_TRUE(keyboard.keyWaiting());
    EXPECT_EQ(keyboard.takeKey(), (Key{27, 1}));
}

TEST_F(TerminalKeyboardTest, EscapeThenALetterInTwoReads) {
    // Within the quiet time the two are Alt with the letter ...
    type("\x1b");
    EXPECT_FALSE(keyboard.keyWaiting());
    type("x");
    ASSERT_TRUE(keyboard.keyWaiting());
    EXPECT_EQ(keyboard.takeKey(), (Key{0, 45}));
    // ... after it, the Esc key and then the letter.
    type("\x1b");
    EXPECT_FALSE(keyboard.keyWaiting());
    wait(TerminalKeyboard::escapeWait);
    ASSERT_TRUE(keyboard.keyWaiting());
    EXPECT_EQ(keyboard.takeKey(), (Key{27, 1}));
    type("x");
    ASSERT_TRUE(keyboard.keyWaiting());
    EXPECT_EQ(keyboard.takeKey(), (Key{'x', 45}));
}

TEST_F(TerminalKeyboardTest, EachEscapeWaitsItsOwnQuietTime) {
    // Arrows repeated over a slow link, split after each ESC: the read that
    // ends one sequence starts the next, whose quiet time starts with it.
    type("\x1b");
    EXPECT_FALSE(keyboard.keyWaiting());
    wait(TerminalKeyboard::escapeWait - std::chrono::milliseconds(10));
    type("[A\x1b");
    ASSERT_TRUE(keyboard.keyWaiting());
    EXPECT_EQ(keyboard.takeKey(), (Key{0, 72}));
    wait(std::chrono::milliseconds(20));
    EXPECT_FALSE(keyboard.keyWaiting());
    type("[A");
    ASSERT_TRUE(keyboard.keyWaiting());
    EXPECT_EQ(keyboard.takeKey(), (Key{0, 72}));
}

TEST_F(TerminalKeyboardTest, FlushForgetsAnEscapeTypedAhead) {
    // Space and Esc typed together: the Space answers one prompt, and the
    // flush before the next one drops the Esc that still waits for its
    // quiet time.
    type(" \x1b");
    ASSERT_TRUE(keyboard.keyWaiting());
    EXPECT_EQ(keyboard.takeKey(), (Key{' ', 57}));
    keyboard.discardWaiting();
    wait(TerminalKeyboard::escapeWait * 10);
    EXPECT_FALSE(keyboard.keyWaiting());
    // Keys typed after the flush still count.
    type("n");
    ASSERT_TRUE(keyboard.keyWaiting());
    EXPECT_EQ(keyboard.takeKey(), (Key{'n', 49}));
}

TEST_F(TerminalKeyboardTest, FlushDropsEverythingTypedAhead) {
    std::string many(1000, 'a');
    type(many + "\x1b[A\x1b[1;");
    keyboard.discardWaiting();
    wait(TerminalKeyboard::escapeWait * 10);
    EXPECT_FALSE(keyboard.keyWaiting());
}

namespace {
// A source that fires once its own pipe has a byte.
class PipeSource final : public WaitSource {
public:
    Pipe pipe;
    int checks = 0;
    int fd() const override { return pipe.ends[0]; }
    std::optional<std::chrono::nanoseconds> due() const override { return std::nullopt; }
    bool check() override {
        ++checks;
        pollfd p{pipe.ends[0], POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }
};
}  // namespace

// On a terminal, so that input is noticed by signal and the poll after a
// line reads nothing unless input came.
TEST(TerminalKeyboardWatching, AWatchedSourceIsCheckedAfterEveryLineAndEndsAWait) {
    int master = -1, slave = -1;
    termios raw{};
    ::cfmakeraw(&raw);
    ASSERT_EQ(::openpty(&master, &slave, nullptr, &raw, nullptr), 0);
    FakeClock clock;
    {
        TerminalKeyboard keyboard(slave, clock);
        InputSignal notice(slave);
        ASSERT_TRUE(notice.armed());
        keyboard.useInputSignal(&notice);
        PipeSource source;
        keyboard.alsoWatch(&source);
        EXPECT_FALSE(keyboard.keyWaiting());
        EXPECT_FALSE(keyboard.keyWaiting());  // no input came: nothing read
        EXPECT_EQ(source.checks, 2);

        ASSERT_EQ(::write(source.pipe.ends[1], "x", 1), 1);
        EXPECT_EQ(keyboard.takeKey(), wakeKey);
        keyboard.alsoWatch(nullptr);
        ASSERT_EQ(::write(master, "k", 1), 1);
        EXPECT_EQ(keyboard.takeKey(), (Key{'k', 37}));
    }
    ::close(slave);
    ::close(master);
}
