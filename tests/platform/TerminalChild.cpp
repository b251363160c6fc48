// The child programs of the terminal tests, started before main when the
// mode variable is set.
#include "tests/platform/TerminalChild.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/LastDefence.h"
#include "platform/host/Host.h"
#include "platform/terminal/TerminalPresenter.h"
#include "platform/terminal/TerminalSession.h"

// Draws repeatable screens and runs the child program that a mode names. The initialiser of
// childRan calls runChildIfAsked before main; with the mode variable set, childProgram runs under
// runInTerminal and the process leaves by _exit, so no test runs in it. Without the variable,
// start-up goes on to the tests. floodScreen takes its text and colours only from its counters and
// the screen's row count, so a test can call it on a TextScreen of its own and get the cells to
// compare with.
void floodScreen(TextScreen& screen, int lines, const std::function<void()>& afterLine) {
    int rows = screen.rows();
    screen.setColour(7, 0);
    screen.clearScreen();
    screen.moveTo(rows, 1);
    screen.setColour(14, 1);
    screen.write(" STATUS ROW - never moves ");
    screen.setWindow(1, rows - 1);
    for (int i = 0; i < lines; ++i) {
        int length = (i * 37) % 150;
        for (int k = 0; k < length; ++k) {
            if (k % 9 == 0) screen.setColour((i + k) % 32, (i * 5 + k) % 8);
            // The step 7 is odd, so no byte repeats within a line. The counted string constructor
            // is needed because byte 0 occurs too.
            screen.write(std::string(1, static_cast<char>((i * 131 + k * 7) % 256)));
        }
        screen.lineEnd();
        afterLine();
    }
}

namespace {

void showAtBottom(Host& host, int column, const char* text) {
    pc::moveTo(host, pc::screen(host).rows(), column);
    pc::setColour(host, 15, 2);
    pc::print(host, text);
}

// A clock on which a frame interval passes at every look.
class SteppingClock : public Clock {
public:
    std::chrono::nanoseconds monotonic() override { return now_ += TerminalPresenter::frameInterval; }
    LocalDateTime localNow() override { return {}; }
    void sleepFor(std::chrono::nanoseconds length) override { now_ += length; }

private:
    std::chrono::nanoseconds now_{0};
};

// Every line offers a frame; a reader that falls behind gets fewer.
void pacedFlood(Host& host) {
    SteppingClock clock;
    TerminalOutput output(STDOUT_FILENO);
    TerminalSize size = terminalSizeOf(STDOUT_FILENO).value_or(TerminalSize{});
    TerminalPresenter presenter(output.fd(), capabilitiesFromEnvironment(), size, clock);
    Presenter* sessionPresenter = host.presenter;
    host.presenter = &presenter;
    floodScreen(pc::screen(host), floodLines, [&host] { pc::present(host); });
    // Written before "DONE" is shown, because the test leaves the terminal unread until this file
    // exists. The temporary stream closes at the end of the statement, so the count is on disk by
    // then.
    std::ofstream(std::getenv(childReportVariable)) << presenter.framesSent() << '\n';
    showAtBottom(host, 70, "DONE");
    pc::takeKey(host);
    host.presenter = sessionPresenter;
}

void stuckOutput(Host& host) {
    if (const char* name = ::ttyname(STDOUT_FILENO)) {
        // Opening the terminal again by name gives a separate file description, so O_NONBLOCK does
        // not spread to standard output. The loop below ends when a write fails because nothing
        // more fits.
        int fd = ::open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        const std::string filler(1024, 'x');
        while (fd >= 0 && ::write(fd, filler.data(), filler.size()) > 0) {
        }
        if (fd >= 0) ::close(fd);
    }
    std::ofstream(std::getenv(childReportVariable)) << "full\n";
    for (int n = 0;; ++n) {
        // Alternating 30 and 31 lines makes each screen differ from the last, so there is always
        // something to send.
        floodScreen(pc::screen(host), 30 + n % 2, [] {});
        pc::showNow(host);
    }
}

void childProgram(Host& host, const std::string& mode) {
    if (mode == "flood") {
        floodScreen(pc::screen(host), floodLines, [&host] { pc::present(host); });
        showAtBottom(host, 70, "DONE");
        pc::takeKey(host);
    } else if (mode == "keys") {
        pc::moveTo(host, 1, 1);
        pc::print(host, "READY");
        for (int n = 1;; ++n) {
            Key k = pc::takeKey(host);
            if (k.ch == 4) return;
            std::string line = "KEY " + std::to_string(n) + " " + std::to_string(k.ch) + " " +
                               std::to_string(k.scan) + " ";
            pc::moveTo(host, 2, 1);
            // Padding to 80 columns wipes the previous key's row: "KEY 1 0 72 " has 11 characters
            // and gets 69 spaces.
            pc::print(host, line + std::string(80 - line.size(), ' '));
        }
    } else if (mode == "wait-key" || mode == "wait-sleep") {
        floodScreen(pc::screen(host), waitLines, [] {});
        showAtBottom(host, 60, "WAITING");
        pc::present(host);
        for (;;) {
            if (mode == "wait-key") {
                pc::takeKey(host);
            } else {
                pc::sleepFor(host, std::chrono::hours(1));
            }
        }
    } else if (mode == "stuck") {
        stuckOutput(host);
    } else if (mode == "paced") {
        pacedFlood(host);
    } else if (mode == "throw") {
        showAtBottom(host, 60, "WAITING");
        pc::present(host);
        throw std::runtime_error("unexpected");
    }
}

bool runChildIfAsked() {
    const char* mode = std::getenv(childModeVariable);
    if (!mode) return false;
    // The same outer handler as main's, so that an exception the session
    // does not know leaves through the real path.
    int status = runGuarded([m = std::string(mode)] { return runInTerminal([&m](Host& host) { childProgram(host, m); }); });
    // _exit does not flush stdio buffers, so anything still held there would be lost.
    std::fflush(nullptr);
    ::_exit(status);
}

[[maybe_unused]] const bool childRan = runChildIfAsked();

}  // namespace
