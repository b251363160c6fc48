// The watch thread: inotify's events read as they come, or a poll of the
// watched paths' times; a short quiet time lets a save written in several
// pieces count once.
#include "serve/ChangeWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace serve {

namespace {

// One thread gathers changes, from inotify events and from comparing stamps of polled paths, and
// turns them into counts by path under lock_. A page calls watch for the present count and hands
// it to waitForChange, so a change between the two calls is still noticed. Paths whose directory
// has no inotify watch go into stamps_ instead. stop sets a flag, wakes the waiters and ends the
// thread's poll through a pipe.
constexpr std::chrono::milliseconds pollEvery{250};
constexpr std::chrono::milliseconds quietTime{60};

std::int64_t stampOf(const std::string& path) {
    struct stat st {};
    // A missing file has the stamp -1, so its removal and its return both show as changes. Stamps
    // are only compared for equality.
    if (::stat(path.c_str(), &st) != 0) return -1;
    std::int64_t time = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return time ^ (static_cast<std::int64_t>(st.st_size) << 1) ^ (static_cast<std::int64_t>(st.st_ino) << 7);
}

std::string directoryOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

}  // namespace

ChangeWatch::ChangeWatch(Method method) {
    // Non-blocking, because run reads until nothing is left and must get an error then, not hang.
    if (method == Method::inotify) inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // poll ignores negative descriptors, so without the pipe the thread still sees stopped_ after
    // its 250 ms timeout.
    if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    thread_ = std::thread([this] { run(); });
}

ChangeWatch::~ChangeWatch() {
    stop();
    // The descriptors are closed only after the join, since the thread uses them until it ends.
    thread_.join();
    if (inotify_ >= 0) ::close(inotify_);
    for (int fd : wake_)
        if (fd >= 0) ::close(fd);
}

void ChangeWatch::stop() {
    {
        std::lock_guard<std::mutex> held(lock_);
        if (stopped_) return;
        stopped_ = true;
    }
    moved_.notify_all();
    if (wake_[1] >= 0) (void)!::write(wake_[1], "x", 1);
}

std::uint64_t ChangeWatch::watch(const std::string& path, bool directory) {
    std::string dir = directory ? path : directoryOf(path);
    std::lock_guard<std::mutex> held(lock_);
    if (!directories_.count(dir)) {
        int wd = inotify_ < 0 ? -1
                              : ::inotify_add_watch(inotify_, dir.c_str(),
                                                    IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM |
                                                        IN_CREATE | IN_DELETE | IN_ATTRIB);
        directories_[dir] = wd;
        if (wd >= 0) watches_[wd] = dir;
    }
    // emplace keeps a stamp already there, so a second page cannot hide a change that the thread
    // has yet to count.
    if (inotify_ < 0 || directories_[dir] < 0) stamps_.emplace(path, stampOf(path));
    return counts_[path];
}

bool ChangeWatch::waitForChange(const std::string& path, std::uint64_t seen, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> held(lock_);
    // A count that has already moved returns at once, and a path not seen before starts at 0.
    moved_.wait_for(held, timeout, [&] { return stopped_ || counts_[path] != seen; });
    return !stopped_ && counts_[path] != seen;
}

// Called with the lock held: the file and its directory's index change.
void ChangeWatch::changed(const std::string& directory, const std::string& name) {
    ++counts_[directory];
    // The name is empty for an event on the directory itself, which then counts only once.
    if (!name.empty()) ++counts_[directory + "/" + name];
}

void ChangeWatch::pollOnce() {
    std::lock_guard<std::mutex> held(lock_);
    bool any = false;
    for (auto& [path, stamp] : stamps_) {
        std::int64_t now = stampOf(path);
        if (now == stamp) continue;
        stamp = now;
        struct stat st {};
        bool isDirectory = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        if (isDirectory) {
            ++counts_[path];
        } else {
            // A path that is gone also comes here, so its own count and its directory's both move.
            changed(directoryOf(path), path.substr(path.rfind('/') + 1));
        }
        any = true;
    }
    if (any) moved_.notify_all();
}

void ChangeWatch::run() {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        {
            std::lock_guard<std::mutex> held(lock_);
            if (stopped_) return;
        }
        pollfd fds[2] = {{inotify_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        int ready = ::poll(fds, 2, static_cast<int>(pollEvery.count()));
        pollOnce();
        if (ready <= 0 || !(fds[0].revents & POLLIN)) continue;
        // Events until the directory has been quiet a moment, then one
        // change each.
        std::vector<std::pair<std::string, std::string>> seen;
        for (;;) {
            ssize_t got = ::read(inotify_, buffer.data(), buffer.size());
            if (got <= 0) {
                pollfd quiet{inotify_, POLLIN, 0};
                // Each further event starts the 60 ms again: writes at 0, 40 and 90 ms fall into
                // one batch.
                if (::poll(&quiet, 1, static_cast<int>(quietTime.count())) <= 0) break;
                continue;
            }
            std::lock_guard<std::mutex> held(lock_);
            for (char* at = buffer.data(); at < buffer.data() + got;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                auto dir = watches_.find(event->wd);
                if (dir != watches_.end()) seen.emplace_back(dir->second, event->len ? event->name : "");
                // Events vary in length, as the name follows the fixed part and len includes its
                // padding.
                at += sizeof(inotify_event) + event->len;
            }
        }
        // The batch is counted under one hold of the lock, so a waiter sees one move even if its
        // count goes from 4 to 7.
        std::lock_guard<std::mutex> held(lock_);
        for (const auto& [directory, name] : seen) changed(directory, name);
        moved_.notify_all();
    }
}

}  // namespace serve
