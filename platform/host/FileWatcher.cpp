// FileWatcher on inotify(7). The directory's watch sees the name being
// created, renamed onto, written or removed; the file's own watch follows a
// symbolic link to the file it names. After a rename over the name the
// file's watch is set again, on the new file.
#include "platform/host/FileWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
constexpr std::uint32_t directoryEvents =
    IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_ONLYDIR;
constexpr std::uint32_t fileEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

FileWatcher::FileWatcher(std::string path, Clock& clock, std::chrono::nanoseconds settle)
    : path_(std::move(path)), clock_(clock), settle_(settle) {
    std::size_t slash = path_.rfind('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    directoryWatch_ = ::inotify_add_watch(fd_, directoryOf(path_).c_str(), directoryEvents);
    watchFile();
}

FileWatcher::~FileWatcher() {
    if (fd_ >= 0) ::close(fd_);
}

// The file may not exist yet; its directory's watch then sees it arrive.
void FileWatcher::watchFile() { fileWatch_ = ::inotify_add_watch(fd_, path_.c_str(), fileEvents); }

void FileWatcher::readEvents() {
    if (fd_ < 0) return;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got <= 0) return;  // EAGAIN: nothing more waits
        bool changed = false;
        bool renewFileWatch = false;
        for (ssize_t at = 0; at < got;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof event;
            at += static_cast<ssize_t>(sizeof event + event.len);
            if (event.mask & IN_Q_OVERFLOW) {
                changed = true;
                renewFileWatch = true;
            } else if (event.wd == directoryWatch_ && event.len > 0 && name_ == name) {
                changed = true;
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
        if (renewFileWatch) watchFile();
        if (changed) lastEvent_ = clock_.monotonic();
    }
}

bool FileWatcher::takeSettledChange() {
    readEvents();
    if (!lastEvent_ || clock_.monotonic() - *lastEvent_ < settle_) return false;
    lastEvent_.reset();
    return true;
}

std::optional<std::chrono::nanoseconds> FileWatcher::settlesAt() const {
    if (!lastEvent_) return std::nullopt;
    return *lastEvent_ + settle_;
}
