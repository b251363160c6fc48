// FileWatcher on inotify(7). The directory's watch sees the name being
// created, renamed onto, written or removed; the file's own watch follows a
// symbolic link to the file it names. After a rename over the name the
// file's watch is set again, on the new file. A directory removed or moved
// away ends its watch; it is then looked for once a second. Without inotify
// the file's status (identity, size, times) is compared once a second.
#include "platform/host/FileWatcher.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
// IN_ONLYDIR is a condition rather than an event: the watch is refused with ENOTDIR when the path
// names something other than a directory, which the constructor treats like a missing directory.
constexpr std::uint32_t directoryEvents = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_MODIFY |
                                          IN_CLOSE_WRITE | IN_ATTRIB | IN_ONLYDIR | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr std::uint32_t fileEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

// "notes.txt" gives ".", "/notes.txt" gives "/" and "/a/notes.txt" gives "/a"; the slash at
// position 0 is kept because cutting there would leave an empty path.
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::int64_t nanoseconds(const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }
}  // namespace

FileWatcher::FileWatcher(std::string path, Clock& clock, std::chrono::nanoseconds settle, WatchMethod method)
    : path_(std::move(path)), directory_(directoryOf(path_)), clock_(clock), settle_(settle) {
    std::size_t slash = path_.rfind('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    // The baseline for polling: a file already present at construction is not itself a change.
    last_ = look();
    nextLook_ = clock_.monotonic() + pollInterval;
    if (method == WatchMethod::inotify) fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        polling_ = true;
        notices_.push_back(method == WatchMethod::polling
                               ? "watching without inotify: the file is looked at once a second"
                               : std::string("inotify is not available (") + std::strerror(errno) +
                                     "): the file is looked at once a second");
        return;
    }
    if (armDirectory()) return;
    // errno still holds the failure of inotify_add_watch, since armDirectory returns at once when
    // that call fails.
    if (errno == ENOENT || errno == ENOTDIR) {
        directoryLost_ = true;
        notices_.push_back("the directory " + directory_ + " is not there: looking for it once a second");
        return;
    }
    // Out of watches, or not allowed: looked at instead.
    polling_ = true;
    notices_.push_back("the directory " + directory_ + " cannot be watched (" + std::strerror(errno) +
                       "): the file is looked at once a second");
}

FileWatcher::~FileWatcher() {
    if (fd_ >= 0) ::close(fd_);
}

// The directory is watched before the file, so a file created between the two calls still raises a
// directory event. Only the directory's watch decides success; a missing file is no failure.
bool FileWatcher::armDirectory() {
    directoryWatch_ = ::inotify_add_watch(fd_, directory_.c_str(), directoryEvents);
    if (directoryWatch_ < 0) return false;
    watchFile();
    return true;
}

// A directory that was moved keeps its watch under its new name, so both watches are removed
// explicitly. With the numbers at -1, events still queued for the old watches match nothing in
// readEvents.
void FileWatcher::loseDirectory() {
    if (directoryWatch_ >= 0) ::inotify_rm_watch(fd_, directoryWatch_);
    if (fileWatch_ >= 0) ::inotify_rm_watch(fd_, fileWatch_);
    directoryWatch_ = fileWatch_ = -1;
    directoryLost_ = true;
    nextLook_ = clock_.monotonic() + pollInterval;
    notices_.push_back("the directory " + directory_ + " is gone: looking for it once a second");
    noteChange();
}

// The file may not exist yet; its directory's watch then sees it arrive.
void FileWatcher::watchFile() { fileWatch_ = ::inotify_add_watch(fd_, path_.c_str(), fileEvents); }

// A failed stat yields the default Look, so a file that vanishes or appears differs from the
// previous look. The inode reveals a replacement of equal size, and the change time an edit whose
// modification time was set back.
FileWatcher::Look FileWatcher::look() const {
    struct stat status {};
    if (::stat(path_.c_str(), &status) != 0) return {};
    return {true, status.st_dev, status.st_ino, status.st_size, nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

void FileWatcher::lookIfDue() {
    if (!polling_ && !directoryLost_) return;
    std::chrono::nanoseconds now = clock_.monotonic();
    if (now < nextLook_) return;
    // Counted from now, not from the missed deadline, so a late call leads to one look and not a
    // burst.
    nextLook_ = now + pollInterval;
    if (directoryLost_) {
        struct stat status {};
        // Failure at any step leaves directoryLost_ set, and the next interval tries again.
        if (::stat(directory_.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || !armDirectory()) return;
        directoryLost_ = false;
        notices_.push_back("the directory " + directory_ + " is back: watching it again");
        last_ = look();
        noteChange();
        return;
    }
    Look now_ = look();
    if (now_ == last_) return;
    last_ = now_;
    noteChange();
}

// Drains the queue without blocking. Flags are gathered over a whole buffer, so many events in one
// read renew the file's watch and note a change at most once.
void FileWatcher::readEvents() {
    if (fd_ < 0) return;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0) return;  // EAGAIN: nothing more waits
        bool changed = false;
        bool renewFileWatch = false;
        bool directoryGone = false;
        for (ssize_t at = 0; at < got;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof event;
            // The length includes the null padding after the name, so this lands on the next
            // event.
            at += static_cast<ssize_t>(sizeof event + event.len);
            if (event.mask & IN_Q_OVERFLOW) {
                // The queue overflowed and events were dropped, perhaps the file's replacement
                // among them, so both a change and a new file are assumed.
                changed = true;
                renewFileWatch = true;
            } else if (event.wd == directoryWatch_ && directoryWatch_ >= 0 &&
                       (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED))) {
                directoryGone = true;
            } else if (event.wd == directoryWatch_ && event.len > 0 && name_ == name) {
                changed = true;
                // The old watch stays with the old inode, so a new file under the name needs its
                // own.
                if (event.mask & (IN_CREATE | IN_MOVED_TO)) renewFileWatch = true;
            } else if (event.wd == fileWatch_ && fileWatch_ >= 0) {
                if (event.mask & IN_IGNORED) {
                    fileWatch_ = -1;
                    renewFileWatch = true;
                } else {
                    changed = true;
                }
            }
        }
        if (directoryGone) {
            // loseDirectory notes the change itself, so the other flags can be dropped.
            loseDirectory();
            continue;
        }
        if (renewFileWatch && directoryWatch_ >= 0) watchFile();
        if (changed) noteChange();
    }
}

// Reads waiting events before measuring the quiet time. With a settle of 200 ms and lastEvent_ at
// 1000 ms, a call at 1150 ms returns false and one at 1200 ms returns true, once.
bool FileWatcher::takeSettledChange() {
    readEvents();
    lookIfDue();
    if (!lastEvent_ || clock_.monotonic() - *lastEvent_ < settle_) return false;
    lastEvent_.reset();
    return true;
}

std::optional<std::chrono::nanoseconds> FileWatcher::settlesAt() const {
    if (!lastEvent_) return std::nullopt;
    return *lastEvent_ + settle_;
}

// The earlier of the settling time and the next look, the latter counting only while polling or
// seeking the directory; empty when neither applies.
std::optional<std::chrono::nanoseconds> FileWatcher::wakeAt() const {
    std::optional<std::chrono::nanoseconds> at = settlesAt();
    if (polling_ || directoryLost_) at = at ? std::min(*at, nextLook_) : nextLook_;
    return at;
}

std::vector<std::string> FileWatcher::takeNotices() {
    std::vector<std::string> taken;
    // The swap leaves notices_ empty, so each notice is handed out once.
    taken.swap(notices_);
    return taken;
}
