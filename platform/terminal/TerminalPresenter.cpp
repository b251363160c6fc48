// TerminalPresenter: frame diff plus write(2) to the terminal, paced by the
// clock and by what the terminal takes.
#include "platform/terminal/TerminalPresenter.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "platform/host/Interrupts.h"
#include "platform/terminal/ArtFrame.h"

TerminalPresenter::TerminalPresenter(int outputFd, TerminalCapabilities caps, TerminalSize size, Clock& clock,
                                     FrameOptions options)
    : fd_(outputFd), caps_(caps), size_(size), clock_(clock), options_(options) {}

void TerminalPresenter::setBrightBackgrounds(bool on) {
    if (options_.brightBackgrounds == on) return;
    options_.brightBackgrounds = on;
    shown_.reset();
}

void TerminalPresenter::showArt(ArtFrames* frames) {
    art_ = frames;
    artSent_ = false;
    // The text screen comes back whole over whatever the art left.
    if (!frames) shown_.reset();
}

void TerminalPresenter::present(const TextScreen& screen) {
    checkInterrupt();
    auto now = clock_.monotonic();
    if (lastTry_ && now - *lastTry_ < frameInterval) return;
    lastTry_ = now;
    // A frame the terminal has not finished taking is finished first; while
    // it cannot take more, the states in between are never sent.
    if (!writeOut(false) || !terminalCanTakeOutput()) return;
    sendFrame(screen, false);
}

void TerminalPresenter::flush(const TextScreen& screen) {
    checkInterrupt();
    draw(screen);
}

void TerminalPresenter::draw(const TextScreen& screen) {
    writeOut(true);
    sendFrame(screen, true);
    lastTry_ = clock_.monotonic();
}

void TerminalPresenter::sendFrame(const TextScreen& screen, bool wait) {
    if (takeResize()) {
        if (auto now = terminalSizeOf(fd_)) size_ = *now;
        shown_.reset();
        artSent_ = false;
    }
    if (art_) {
        if (artSent_) return;
        artSent_ = true;
        out_ = renderArtFrame(art_->frameFor({size_.rows, size_.columns}), caps_, options_, size_);
        outDone_ = 0;
        ++frames_;
        writeOut(wait);
        return;
    }
    FrameUpdate update = renderFrame(shown_, screen, caps_, size_, options_);
    shown_ = std::move(update.shown);
    if (update.bytes.empty()) return;
    out_ = std::move(update.bytes);
    outDone_ = 0;
    ++frames_;
    writeOut(wait);
}

void TerminalPresenter::resized(TerminalSize size) {
    size_ = size;
    shown_.reset();
    artSent_ = false;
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
    std::string out = std::string(regionReset(caps_)) + "\x1b[0m\x1b[?25h\x1b[" + std::to_string(row) + ";" +
                      std::to_string(column) + "H";
    if (lineEndAfter) out += "\r\n";
    send(out);
    shown_.reset();
}

// Bytes outside frames go after the frame being written, whole.
void TerminalPresenter::send(const std::string& bytes) {
    writeOut(true);
    out_ = bytes;
    outDone_ = 0;
    writeOut(true);
}

// Retried only for what the terminal did not take; a terminal that went
// away (EIO after a hangup) is given up on, and repainted should it return.
bool TerminalPresenter::writeOut(bool wait) {
    while (outDone_ < out_.size()) {
        ssize_t n = ::write(fd_, out_.data() + outDone_, out_.size() - outDone_);
        if (n > 0) {
            outDone_ += static_cast<std::size_t>(n);
            written_ += static_cast<std::uint64_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait) return false;
            if (!waitForTerminal()) {
                shown_.reset();
                break;
            }
        } else {
            shown_.reset();
            break;
        }
    }
    out_.clear();
    outDone_ = 0;
    return true;
}

// The signals stay blocked from the look at the flag until ppoll waits, so
// an interrupt that comes just before the wait still ends it.
bool TerminalPresenter::waitForTerminal() {
    for (;;) {
        sigset_t all, previous;
        sigfillset(&all);
        ::sigprocmask(SIG_BLOCK, &all, &previous);
        timespec left{};
        bool bounded = interruptPending();
        if (bounded) {
            auto now = clock_.monotonic();
            if (!interruptedAt_) interruptedAt_ = now;
            auto rest = *interruptedAt_ + interruptGrace - now;
            if (rest <= std::chrono::nanoseconds::zero()) {
                ::sigprocmask(SIG_SETMASK, &previous, nullptr);
                return false;
            }
            left.tv_sec = static_cast<time_t>(rest.count() / 1'000'000'000);
            left.tv_nsec = static_cast<long>(rest.count() % 1'000'000'000);
        }
        pollfd p{fd_, POLLOUT, 0};
        int n = ::ppoll(&p, 1, bounded ? &left : nullptr, &previous);
        ::sigprocmask(SIG_SETMASK, &previous, nullptr);
        // Ready, or an error that the next write reports; else a signal or
        // the bound: look again.
        if (n > 0 || (n < 0 && errno != EINTR)) return true;
    }
}

bool TerminalPresenter::terminalCanTakeOutput() const {
    pollfd p{fd_, POLLOUT, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT) != 0;
}

TerminalOutput::TerminalOutput(int fd) : fd_(fd) {
    if (const char* name = ::ttyname(fd)) own_ = ::open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

TerminalOutput::~TerminalOutput() {
    if (own_ >= 0) ::close(own_);
}

std::optional<TerminalSize> terminalSizeOf(int fd) {
    winsize ws{};
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return std::nullopt;
    return TerminalSize{ws.ws_row, ws.ws_col};
}
