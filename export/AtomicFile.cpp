// Atomic file writing: mkstemp beside the target, write, fsync, rename.
#include "export/AtomicFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

WriteError failure(const std::string& path, int error) { return WriteError{path + ": " + std::strerror(error)}; }

// While the temporary exists, a signal that would end the program waits
// until it has taken the final name or is gone again, and a file size limit
// fails the write (EFBIG) instead of killing the program halfway.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ}) sigaddset(&held, s);
        pthread_sigmask(SIG_BLOCK, &held, &before_);
        sigset_t pending;
        sigpending(&pending);
        sizeLimitPending_ = sigismember(&pending, SIGXFSZ) == 1;
    }
    ~SignalsHeld() {
        // The limit was answered by the failed write; its signal is spent.
        if (!sizeLimitPending_) {
            sigset_t sizeLimit;
            sigemptyset(&sizeLimit);
            sigaddset(&sizeLimit, SIGXFSZ);
            timespec now{};
            while (sigtimedwait(&sizeLimit, nullptr, &now) == SIGXFSZ) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_{};
    bool sizeLimitPending_ = false;
};

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    std::string directory = ".";
    if (auto slash = path.rfind('/'); slash != std::string::npos) directory = path.substr(0, slash + 1);
    std::string pattern = (directory == "." ? std::string{} : directory) + ".tintshow-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    SignalsHeld held;
    int fd = mkstemp(name.data());
    if (fd < 0) throw failure(path, errno);
    auto abandon = [&](int error) {
        close(fd);
        unlink(name.data());
        return failure(path, error);
    };
    // mkstemp makes the file private; an output is as readable as any new file.
    mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) throw abandon(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw abandon(errno);
        done += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0) throw abandon(errno);
    if (close(fd) != 0) {
        int error = errno;
        unlink(name.data());
        throw failure(path, error);
    }
    if (rename(name.data(), path.c_str()) != 0) {
        int error = errno;
        unlink(name.data());
        throw failure(path, error);
    }
}
