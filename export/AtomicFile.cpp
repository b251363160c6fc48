// Atomic file writing: mkstemp beside the target, write, fsync, rename; the
// ending signals held meanwhile, and the leftovers of killed runs swept.
#include "export/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace {

// The constructor builds temporary names from these two parts and temporaryOwner takes them apart
// again, so a change here leaves temporaries made under the old names unswept.
constexpr std::string_view temporaryPrefix = ".tintshow-";
constexpr std::string_view temporarySuffix = ".part";
constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

WriteError failure(const std::string& path, int error) { return WriteError{path + ": " + std::strerror(error)}; }

// The mask can be read only by setting it, so it is zero for a moment and the second call puts it
// back.
mode_t currentUmask() {
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// Sees only signals that are blocked and have arrived, so it depends on the constructor's mask
// being in force.
bool endingSignalPending() {
    sigset_t pending;
    sigpending(&pending);
    for (int s : endingSignals)
        if (sigismember(&pending, s) == 1) return true;
    return false;
}

// Keeps the slash: "out/a.png" gives "out/", and "a.png" gives an empty string, the current
// directory. A temporary beside its target lets rename work within one file system.
std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

// The process id in a temporary's name, 0 when the name is not one.
pid_t temporaryOwner(std::string_view name) {
    if (!name.starts_with(temporaryPrefix) || !name.ends_with(temporarySuffix)) return 0;
    name.remove_prefix(temporaryPrefix.size());
    name.remove_suffix(temporarySuffix.size());
    auto dash = name.find('-');
    // For ".tintshow-123-abcdef.part" the rest is "123-abcdef": the dash is at 3 and 10 - 3 - 1 =
    // 6 characters follow, so the owner is 123.
    if (dash == 0 || dash == std::string_view::npos || name.size() - dash - 1 != 6) return 0;
    long pid = 0;
    for (char c : name.substr(0, dash)) {
        // Tested before each multiplication, so the number stays at or below 100,000,009 and fits
        // a 32-bit pid_t.
        if (c < '0' || c > '9' || pid > 10'000'000) return 0;
        pid = pid * 10 + (c - '0');
    }
    return static_cast<pid_t>(pid);
}

}  // namespace

mode_t outputModeFor(const std::string& input) {
    struct stat status {};
    if (stat(input.c_str(), &status) != 0) return 0666 & ~currentUmask();
    // An input of 0755 under umask 022 gives 0644: execute bits are dropped.
    return status.st_mode & 0666 & ~currentUmask();
}

AtomicFile::AtomicFile(std::string path, mode_t mode) : path_(std::move(path)) {
    // A file size limit fails the write (EFBIG) instead of killing the
    // program halfway; the other ending signals wait for the temporary.
    sigset_t held;
    sigemptyset(&held);
    for (int s : endingSignals) sigaddset(&held, s);
    sigaddset(&held, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
    sigset_t pending;
    sigpending(&pending);
    // Remembered so that the destructor discards only a signal raised during this object's life,
    // not one the caller already had waiting.
    sizeLimitPending_ = sigismember(&pending, SIGXFSZ) == 1;

    std::string pattern = directoryOf(path_) + std::string(temporaryPrefix) + std::to_string(getpid()) + "-XXXXXX" +
                          std::string(temporarySuffix);
    temporary_ = pattern;
    fd_ = mkstemps(temporary_.data(), static_cast<int>(temporarySuffix.size()));
    if (fd_ < 0) {
        int error = errno;
        temporary_.clear();
        // A constructor that throws gets no destructor call, so the mask is restored by hand on
        // both failure paths.
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
        throw failure(path_, error);
    }
    // mkstemp makes the file private; an output is as readable as its input.
    if (fchmod(fd_, mode & 0666 & ~currentUmask()) != 0) {
        WriteError error = abandon(errno);
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
        throw error;
    }
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
    // The limit was answered by the failed write; its signal is spent.
    if (!sizeLimitPending_) {
        sigset_t sizeLimit;
        sigemptyset(&sizeLimit);
        sigaddset(&sizeLimit, SIGXFSZ);
        timespec now{};
        // The zero timeout takes what is pending without waiting. This must come before the mask
        // is restored, or the signal would be delivered then.
        while (sigtimedwait(&sizeLimit, nullptr, &now) == SIGXFSZ) {
        }
    }
    // Last, because a held signal may end the program here; the temporary is already renamed or
    // removed.
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

// Takes the error by value, so close and unlink may change errno freely. Afterwards write and
// commit fail with EBADF, and the destructor finds nothing left to clean up.
WriteError AtomicFile::abandon(int error) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    return failure(path_, error);
}

void AtomicFile::write(std::string_view bytes) {
    if (fd_ < 0) throw failure(path_, EBADF);
    if (endingSignalPending()) throw abandon(EINTR);
    while (!bytes.empty()) {
        ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw abandon(errno);
        // A write may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void AtomicFile::commit(FlushToDisk flush) {
    if (fd_ < 0) throw failure(path_, EBADF);
    if (endingSignalPending()) throw abandon(EINTR);
    if (flush == FlushToDisk::now && fsync(fd_) != 0) throw abandon(errno);
    int fd = fd_;
    // Cleared before closing, so that abandon does not close the same descriptor number again if
    // close fails.
    fd_ = -1;
    if (::close(fd) != 0) throw abandon(errno);
    if (rename(temporary_.c_str(), path_.c_str()) != 0) throw abandon(errno);
    temporary_.clear();
}

void writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode, FlushToDisk flush) {
    AtomicFile file(path, mode);
    file.write(bytes);
    file.commit(flush);
}

std::vector<std::string> removeStaleTemporaries(const std::string& directory) {
    std::vector<std::string> removed;
    std::string base = directory.empty() ? "./" : directory.back() == '/' ? directory : directory + "/";
    DIR* listing = opendir(base.c_str());
    if (listing == nullptr) return removed;
    while (dirent* entry = readdir(listing)) {
        pid_t owner = temporaryOwner(entry->d_name);
        if (owner <= 0 || owner == getpid()) continue;
        // Signal 0 only tests for existence. EPERM means a live process of another user, so ESRCH
        // alone proves the owner gone.
        if (kill(owner, 0) == 0 || errno != ESRCH) continue;  // its run may still be writing
        std::string path = base + entry->d_name;
        struct stat status {};
        // lstat does not follow a symbolic link, so links, directories and other users' files are
        // left alone.
        if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != getuid()) continue;
        if (unlink(path.c_str()) == 0) removed.push_back(path);
    }
    closedir(listing);
    return removed;
}
