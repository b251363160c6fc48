// The presenter's pacing of frames, its bright backgrounds, and its bell
// and tones: the Linux console gets its bell pitch and duration sequences
// and the defaults back; other terminals one bell per tone. Either way the
// tone's time passes on the clock.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <optional>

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

// A presenter writing into a pipe whose far end feeds a terminal emulator.
struct PipedPresenter {
    FakeClock clock;
    int fds[2] = {-1, -1};
    std::optional<TerminalPresenter> presenter;
    VirtualTerminal terminal{25, 80};
    PipedPresenter() {
        EXPECT_EQ(::pipe2(fds, O_NONBLOCK), 0);
        presenter.emplace(fds[1], TerminalCapabilities{}, TerminalSize{25, 80}, clock);
    }
    ~PipedPresenter() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    // Feeds what the presenter wrote to the terminal; gives the byte count.
    ssize_t receive() {
        char buffer[65536];
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        terminal.write(std::string_view(buffer, n > 0 ? static_cast<std::size_t>(n) : 0));
        return n > 0 ? n : 0;
    }
};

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
    PipedPresenter piped;
    TerminalPresenter& presenter = *piped.presenter;
    TextScreen screen(25);
    auto shown = [&](std::size_t length) { return piped.terminal.rowText(1).substr(0, length); };
    screen.write("A");
    presenter.present(screen);
    piped.receive();
    EXPECT_EQ(shown(2), "A ");
    screen.write("B");
    presenter.present(screen);
    EXPECT_EQ(piped.receive(), 0);
    piped.clock.now += TerminalPresenter::frameInterval;
    screen.write("C");
    presenter.present(screen);
    piped.receive();
    EXPECT_EQ(shown(4), "ABC ");
    screen.write("D");
    presenter.present(screen);
    presenter.flush(screen);
    piped.receive();
    EXPECT_EQ(shown(5), "ABCD ");
    EXPECT_EQ(presenter.framesSent(), 3u);
    presenter.flush(screen);
    EXPECT_EQ(piped.receive(), 0);
}

// A file's own record can ask for bright backgrounds after the screen is up:
// the next frame shows attribute bit 7 as a bright background, blank cells
// too, and the terminal's own colours blink no more.
TEST(TerminalPresenter, BrightBackgroundsSetLaterRepaintTheScreen) {
    PipedPresenter piped;
    TerminalPresenter& presenter = *piped.presenter;
    TextScreen screen(25);
    screen.setColour(14 + 16, 1);  // @9E@
    screen.write(" x");
    presenter.flush(screen);
    piped.receive();
    EXPECT_TRUE(piped.terminal.cellAt(1, 2).blink);
    EXPECT_EQ(piped.terminal.cellAt(1, 2).bg, 4);
    presenter.setBrightBackgrounds(true);
    EXPECT_TRUE(presenter.brightBackgrounds());
    presenter.flush(screen);
    piped.receive();
    for (int column : {1, 2}) {
        EXPECT_FALSE(piped.terminal.cellAt(1, column).blink) << column;
        EXPECT_EQ(piped.terminal.cellAt(1, column).bg, 12) << column;  // bright blue
    }
}
