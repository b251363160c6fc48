// PtySession on openpty/fork/login_tty, read back through libvterm.
#include "tests/terminal/PtySession.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// How often a wait with no output looks whether the child has exited.
constexpr std::chrono::milliseconds exitCheck{25};

}  // namespace

// An unfinished child is killed with SIGKILL, which it cannot catch, so the blocking waitpid that
// follows collects it and leaves no zombie. A child already reaped is skipped, because its process
// id may belong to another process by now.
PtySession::~PtySession() {
    if (child_ > 0 && !exited_) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
}

void PtySession::spawn(const std::vector<std::string>& argv, int rows, int columns,
                       const std::map<std::string, std::string>& env, const std::string& cwd) {
    if (argv.empty()) throw std::invalid_argument("PtySession::spawn needs a program");
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    // The size goes in when the terminal is created, before the fork, so the child's first size
    // query already gets it.
    if (::openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty failed");
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    ::tcgetattr(slave_, &modesAtSpawn_);
    terminal_ = std::make_unique<VirtualTerminal>(rows, columns);

    // The pointers borrow the strings in argv, and execvp needs the closing null. The array is
    // complete before the fork, so the child only has to use it.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    child_ = ::fork();
    if (child_ < 0) throw std::runtime_error("fork failed");
    if (child_ == 0) {
        ::close(master_);
        // login_tty starts a new session with the slave as controlling terminal and as stdin,
        // stdout and stderr. Failed setup leaves with 126 and a failed exec with 127. _exit is
        // used so that the forked copy runs none of the test process's exit handlers and flushes
        // none of its stdio buffers.
        if (::login_tty(slave_) != 0) ::_exit(126);
        ::setenv("TERM", "xterm-256color", 1);
        // Runs after TERM is set, so an entry for TERM can replace or unset it.
        for (const auto& [name, value] : env) {
            if (value.empty()) {
                ::unsetenv(name.c_str());
            } else {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
        }
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
}

// A write may take only part of the bytes, so the loop goes on from `done`. An interrupted write
// is retried; any other error, such as a master closed by hangUp, ends the call without a report.
void PtySession::send(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

void PtySession::signal(int signalNumber) {
    if (child_ > 0 && !exited_) ::kill(child_, signalNumber);
}

void PtySession::resize(int rows, int columns) {
    // Output written for the old size is read at the old size first.
    pump(std::chrono::milliseconds(0));
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    // The emulator changes size before the ioctl raises SIGWINCH, so whatever the child redraws in
    // answer is interpreted at the new size.
    terminal_->resize(rows, columns);
    ::ioctl(master_, TIOCSWINSZ, &ws);
}

// Takes in pending output first, since it cannot be read once the master is closed. Setting
// master_ to -1 then turns pump into a plain wait and keeps the destructor from closing the
// descriptor twice.
void PtySession::hangUp() {
    pump(std::chrono::milliseconds(0));
    ::close(master_);
    master_ = -1;
}

bool PtySession::pump(std::chrono::milliseconds timeout) {
    // A poll on no descriptors just sleeps, so waitFor does not spin after a hang-up while it
    // waits for the child to exit.
    if (master_ < 0) {
        ::poll(nullptr, 0, static_cast<int>(timeout.count()));
        return false;
    }
    pollfd p{master_, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
    if (ready <= 0) return false;
    bool any = false;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) break;
        any = true;
        output_.append(buffer, static_cast<std::size_t>(n));
        terminal_->write(std::string_view(buffer, static_cast<std::size_t>(n)));
        // The master is a blocking descriptor, so another read with nothing pending would hang;
        // this poll with no wait ends the loop instead.
        pollfd more{master_, POLLIN, 0};
        if (::poll(&more, 1, 0) <= 0) break;
    }
    return any;
}

// WNOHANG makes this a mere look: a child still running leaves everything unchanged. Only here
// does exited_ become true, and only one of exitStatus_ and exitSignal_ is then filled in.
void PtySession::reap() {
    if (exited_ || child_ <= 0) return;
    int status = 0;
    if (::waitpid(child_, &status, WNOHANG) != child_) return;
    exited_ = true;
    if (WIFEXITED(status)) exitStatus_ = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) exitSignal_ = WTERMSIG(status);
}

// The predicate is tested before the deadline, so it is tried even with a zero timeout and once
// more after the last output. Waits are cut into slices: a silent child with a 60 ms timeout gets
// about 25, 25 and 10 ms. An exit is looked for only when a slice brought no output; the rest is
// then drained and the predicate's answer is final, without waiting out the timeout.
bool PtySession::waitFor(const std::function<bool(const PtySession&)>& predicate,
                         std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (predicate(*this)) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero()) return false;
        if (!pump(std::min(left, exitCheck))) {
            reap();
            if (exited_) {
                // The slave stays open here, so all output is still readable.
                while (pump(std::chrono::milliseconds(0))) {
                }
                return predicate(*this);
            }
        }
    }
}

bool PtySession::waitForText(int row, const std::string& text, std::chrono::milliseconds timeout) {
    return waitFor([&](const PtySession& s) { return s.rowText(row).find(text) != std::string::npos; }, timeout);
}

bool PtySession::waitForExit(std::chrono::milliseconds timeout) {
    return waitFor([](const PtySession& s) { return s.exited(); }, timeout);
}

// Asks through the slave, which this process keeps open, so the modes can still be read after the
// child has exited.
termios PtySession::modesNow() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    return now;
}

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}
