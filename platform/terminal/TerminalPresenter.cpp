// TerminalPresenter: frame diff plus write(2) to the terminal.
#include "platform/terminal/TerminalPresenter.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/Interrupts.h"

TerminalPresenter::TerminalPresenter(int outputFd, TerminalCapabilities caps, TerminalSize size, Clock& clock)
    : fd_(outputFd), caps_(caps), size_(size), clock_(clock) {}

void TerminalPresenter::present(const TextScreen& screen) {
    checkInterrupt();
    draw(screen);
}

void TerminalPresenter::draw(const TextScreen& screen) {
    if (takeResize()) {
        if (auto now = terminalSizeOf(fd_)) size_ = *now;
        shown_.reset();
    }
    FrameUpdate update = renderFrame(shown_, screen, caps_, size_);
    shown_ = std::move(update.shown);
    send(update.bytes);
}

void TerminalPresenter::resized(TerminalSize size) {
    size_ = size;
    shown_.reset();
}

void TerminalPresenter::bell() { send("\a"); }

void TerminalPresenter::tone(int hertz, std::chrono::milliseconds length) {
    if (caps_.linuxConsole) {
        send("\x1b[10;" + std::to_string(hertz) + "]\x1b[11;" + std::to_string(length.count()) + "]\a");
        try {
            clock_.sleepFor(length);
        } catch (...) {
            send("\x1b[10]\x1b[11]");
            throw;
        }
        send("\x1b[10]\x1b[11]");
    } else {
        send("\a");
        clock_.sleepFor(length);
    }
}

void TerminalPresenter::giveBack(int row, int column, bool lineEndAfter) {
    std::string out = "\x1b[r\x1b[0m\x1b[?25h\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    if (lineEndAfter) out += "\r\n";
    send(out);
    shown_.reset();
}

// One write for the whole buffer, retried only for what the terminal did
// not take; a terminal that went away (EIO after a hangup) is given up on.
void TerminalPresenter::send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            written_ += static_cast<std::uint64_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, -1);
        } else {
            shown_.reset();
            return;
        }
    }
}

std::optional<TerminalSize> terminalSizeOf(int fd) {
    winsize ws{};
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return std::nullopt;
    return TerminalSize{ws.ws_row, ws.ws_col};
}
