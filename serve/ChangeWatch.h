// Changes to the served files, for the pages that show them: inotify on
// each directory a page was asked for, or, where inotify cannot be had,
// a look at their modification times every quarter of a second. Each path
// (a file, or a directory for its index) has a count of its changes; a page
// waits for its count to move.
#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace serve {

class ChangeWatch {
public:
    enum class Method { inotify, polling };
    // inotify where it can be had, polling otherwise (or when asked for).
    explicit ChangeWatch(Method method = Method::inotify);
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    // Starts watching the directory of `path` (or `path` itself when it is
    // a directory) and gives the path's count of changes now.
    std::uint64_t watch(const std::string& path, bool directory);
    // Waits until the count of `path` differs from `seen`, the watch stops,
    // or `timeout` passes; true when it changed.
    bool waitForChange(const std::string& path, std::uint64_t seen, std::chrono::milliseconds timeout);
    // Wakes every waiter for good.
    void stop();
    bool usesInotify() const { return inotify_ >= 0; }

private:
    void run();
    void changed(const std::string& directory, const std::string& name);
    void pollOnce();

    std::mutex lock_;
    std::condition_variable moved_;
    std::map<std::string, std::uint64_t> counts_;   // by path
    std::map<int, std::string> watches_;            // inotify watch to directory
    std::map<std::string, int> directories_;        // directory to watch (-1 when polled)
    std::map<std::string, std::int64_t> stamps_;    // polled paths' modification times
    int inotify_ = -1;
    int wake_[2] = {-1, -1};
    bool stopped_ = false;
    std::thread thread_;
};

}  // namespace serve
