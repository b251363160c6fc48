// Watching one file for saves: inotify on the file itself and on its
// directory, so that an editor that writes in place and one that writes a
// new file and renames it over the old name are both seen. A change counts
// once the file has had no event for the settle time, so that a save
// written in several pieces is taken whole. Times are the clock's monotonic
// time; the clock is injected so that tests step it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/host/Host.h"

class FileWatcher {
public:
    static constexpr std::chrono::milliseconds defaultSettle{400};

    FileWatcher(std::string path, Clock& clock, std::chrono::nanoseconds settle = defaultSettle);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // False when inotify or the directory's watch could not be set up.
    bool watching() const { return directoryWatch_ >= 0; }
    // Readable while events wait: poll it beside other inputs. -1 when not watching.
    int fd() const { return fd_; }

    // Reads the waiting events without blocking. True once for each change
    // after which the file has been quiet for the settle time.
    bool takeSettledChange();
    // When the pending change will have settled, if one is pending.
    std::optional<std::chrono::nanoseconds> settlesAt() const;

private:
    void readEvents();
    void watchFile();

    std::string path_;
    std::string name_;  // the last component, as the directory's events name it
    Clock& clock_;
    std::chrono::nanoseconds settle_;
    int fd_ = -1;
    int directoryWatch_ = -1;
    int fileWatch_ = -1;
    std::optional<std::chrono::nanoseconds> lastEvent_;
};
