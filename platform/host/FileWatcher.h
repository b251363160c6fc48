// Watching one file for saves: inotify on the file itself and on its
// directory, so that an editor that writes in place and one that writes a
// new file and renames it over the old name are both seen. A change counts
// once the file has had no event for the settle time, so that a save
// written in several pieces is taken whole. Without inotify (or out of
// watches) the file is looked at once a second instead; when its directory
// goes away the watcher looks for it once a second and watches it again
// once it is back. Times are the clock's monotonic time; the clock is
// injected so that tests step it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/Host.h"

enum class WatchMethod { inotify, polling };

class FileWatcher {
public:
    static constexpr std::chrono::milliseconds defaultSettle{400};
    static constexpr std::chrono::seconds pollInterval{1};

    FileWatcher(std::string path, Clock& clock, std::chrono::nanoseconds settle = defaultSettle,
                WatchMethod method = WatchMethod::inotify);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // True while inotify watches the file's directory.
    bool watching() const { return directoryWatch_ >= 0; }
    // Readable while events wait: poll it beside other inputs. -1 when not watching.
    int fd() const { return fd_; }

    // Reads the waiting events without blocking, and looks at the file or
    // its directory when a look is due. True once for each change after
    // which the file has been quiet for the settle time.
    bool takeSettledChange();
    // When the pending change will have settled, if one is pending.
    std::optional<std::chrono::nanoseconds> settlesAt() const;
    // When takeSettledChange must be called again even without events: the
    // settle time or the next look.
    std::optional<std::chrono::nanoseconds> wakeAt() const;
    // What the user should be told of how the file is watched (inotify
    // missing, the directory gone, watched again), each said once; empty
    // when there is nothing new.
    std::vector<std::string> takeNotices();

private:
    struct Look {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        std::int64_t modified = 0, changed = 0;  // ns
        bool operator==(const Look&) const = default;
    };
    void readEvents();
    void watchFile();
    bool armDirectory();
    void loseDirectory();
    void lookIfDue();
    Look look() const;
    void noteChange() { lastEvent_ = clock_.monotonic(); }

    std::string path_;
    std::string directory_;
    std::string name_;  // the last component, as the directory's events name it
    Clock& clock_;
    std::chrono::nanoseconds settle_;
    int fd_ = -1;
    int directoryWatch_ = -1;
    int fileWatch_ = -1;
    bool polling_ = false;           // no inotify: the file is looked at
    bool directoryLost_ = false;     // inotify: the directory is looked for
    std::chrono::nanoseconds nextLook_{};
    Look last_;
    std::optional<std::chrono::nanoseconds> lastEvent_;
    std::vector<std::string> notices_;
};
