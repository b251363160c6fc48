// The presenter's pacing of frames, and its bell and tones: the Linux
// console gets its bell pitch and duration sequences and the defaults back;
// other terminals one bell per tone. Either way the tone's time passes on
// the clock.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/terminal/TerminalPresenter.h"
#include "tests/support/FakeHost.h"
#include "tests/terminal/VirtualTerminal.h"

namespace {

std::string toneBytes(bool linuxConsole, FakeClock& clock) {
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_NONBLOCK), 0);
    TerminalCapabilities caps{ColourDepth::eight, linuxConsole, true};
    TerminalPresenter presenter(fds[1], caps, TerminalSize{25, 80}, clock);
    presenter.tone(660, std::chrono::milliseconds(110));
    presenter.tone(550, std::chrono::milliseconds(110));
    presenter.bell();
    char buffer[256];
    ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    ::close(fds[0]);
    ::close(fds[1]);
    return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace

TEST(TerminalPresenter, TonesOnTheLinuxConsoleSetThePitchAndRestoreIt) {
    FakeClock clock;
    EXPECT_EQ(toneBytes(true, clock),
              "\x1b[10;660]\x1b[11;110]\a\x1b[10]\x1b[11]"
              "\x1b[10;550]\x1b[11;110]\a\x1b[10]\x1b[11]"
              "\a");
    EXPECT_EQ(clock.slept, std::chrono::milliseconds(220));
}

TEST(TerminalPresenter, TonesElsewhereAreOneBellEach) {
    FakeClock clock;
    EXPECT_EQ(toneBytes(false, clock), "\a\a\a");
    EXPECT_EQ(clock.slept, std::chrono::milliseconds(220));
}

// Screen states within one frame interval are held back; the program's
// next wait sends the latest, and an unchanged screen sends nothing.
TEST(TerminalPresenter, FramesArePacedAndTheLastStateIsSentBeforeAWait) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
    FakeClock clock;
    TerminalPresenter presenter(fds[1], TerminalCapabilities{}, TerminalSize{25, 80}, clock);
    TextScreen screen(25);
    VirtualTerminal terminal(25, 80);
    // Feeds what the presenter wrote to the terminal; gives the byte count.
    auto receive = [&] {
        char buffer[65536];
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        terminal.write(std::string_view(buffer, n > 0 ? static_cast<std::size_t>(n) : 0));
        return n > 0 ? n : 0;
    };
    auto shown = [&](std::size_t length) { return terminal.rowText(1).substr(0, length); };
    screen.write("A");
    presenter.present(screen);
    receive();
    EXPECT_EQ(shown(2), "A ");
    screen.write("B");
    presenter.present(screen);
    EXPECT_EQ(receive(), 0);
    clock.now += TerminalPresenter::frameInterval;
    screen.write("C");
    presenter.present(screen);
    receive();
    EXPECT_EQ(shown(4), "ABC ");
    screen.write("D");
    presenter.present(screen);
    presenter.flush(screen);
    receive();
    EXPECT_EQ(shown(5), "ABCD ");
    EXPECT_EQ(presenter.framesSent(), 3u);
    presenter.flush(screen);
    EXPECT_EQ(receive(), 0);
    ::close(fds[0]);
    ::close(fds[1]);
}
