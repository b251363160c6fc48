// TerminalKeyboard: poll(2) and read(2) on the terminal, decoded by KeyDecoder.
#include "platform/terminal/TerminalKeyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/Interrupts.h"
#include "platform/host/RunTime.h"

TerminalKeyboard::TerminalKeyboard(int inputFd, Clock& clock) : fd_(inputFd), clock_(clock) {}

bool TerminalKeyboard::readInput(int timeoutMs) {
    if (resizePending() && repaint_) repaint_();
    // The wake-up pipe and a watched source, each only when there is one.
    pollfd p[3] = {{fd_, POLLIN, 0}, {wakeFd(), POLLIN, 0}, {source_ ? source_->fd() : -1, POLLIN, 0}};
    if (source_) {
        if (std::optional<std::chrono::nanoseconds> due = source_->due()) {
            auto ms = std::chrono::ceil<std::chrono::milliseconds>(*due - clock_.monotonic()).count();
            int untilDue = ms > 0 ? static_cast<int>(ms) : 0;
            if (timeoutMs < 0 || untilDue < timeoutMs) timeoutMs = untilDue;
        }
    }
    int ready = ::poll(p, 3, timeoutMs);
    if (ready < 0 && errno != EINTR) throw Interrupted{};
    if (ready != 0 && p[1].revents != 0) drainWakePipe();
    checkInterrupt();
    if (source_ && source_->check()) ahead_ = wakeKey;
    if (resizePending() && repaint_) repaint_();
    if (ready <= 0 || p[0].revents == 0) return false;
    char bytes[256];
    ssize_t n = ::read(fd_, bytes, sizeof bytes);
    // A full buffer may have left input behind, with no new signal to come.
    if (notice_ && n == static_cast<ssize_t>(sizeof bytes)) notice_->renotice();
    if (n > 0) {
        std::size_t before = decoder_.pendingBytes();
        auto count = static_cast<std::size_t>(n);
        decoder_.feed(std::string_view(bytes, count));
        // Fewer bytes left than were added: the earlier start was used up,
        // and what is pending now began in this read.
        std::size_t after = decoder_.pendingBytes();
        if (after > 0 && (before == 0 || after < before + count)) pendingSince_ = clock_.monotonic();
        return true;
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // Readable yet nothing to read: the terminal hung up.
        throw Interrupted{};
    }
    return false;
}

void TerminalKeyboard::expireEscape() {
    if (decoder_.pending() && clock_.monotonic() - pendingSince_ >= escapeWait) decoder_.flushPending();
}

bool TerminalKeyboard::keyWaiting() {
    checkInterrupt();
    if (ahead_) return true;
    // The check after every line: no system call unless input has come
    // (a watched source is looked at all the same).
    if (notice_) {
        if (!notice_->inputMayBeWaiting() && !decoder_.pending() && !resizePending()) {
            ahead_ = source_ && source_->check() ? std::optional<Key>(wakeKey) : decoder_.next();
            return ahead_.has_value();
        }
        notice_->takeNotice();
    }
    readInput(0);
    expireEscape();
    if (!ahead_) ahead_ = decoder_.next();
    return ahead_.has_value();
}

void TerminalKeyboard::discardWaiting() {
    checkInterrupt();
    ahead_.reset();
    do {
        decoder_.clear();
    } while (readInput(0));
    decoder_.clear();
}

Key TerminalKeyboard::takeKey() {
    for (;;) {
        checkInterrupt();
        if (ahead_) {
            Key k = *ahead_;
            ahead_.reset();
            return k;
        }
        if ((ahead_ = decoder_.next())) continue;
        if (decoder_.pending()) {
            auto left = escapeWait - (clock_.monotonic() - pendingSince_);
            auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            readInput(ms > 0 ? static_cast<int>(ms) : 0);
            expireEscape();
        } else {
            readInput(-1);
        }
    }
}
