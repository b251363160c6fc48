// Writing an output file whole or not at all: the bytes go to a temporary
// name in the same directory, are flushed to the disk, and only then take
// the final name, so an existing file is replaced only by a complete one,
// even when a signal or a file size limit comes in between. A temporary is
// named .tintshow-PID-XXXXXX.part: never an output's name, and known as
// stale once the run that made it is gone.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <string>
#include <string_view>
#include <vector>

struct WriteError {
    std::string message;  // "PATH: reason"
};

// The permission bits for an output made from `input`: its read and write
// bits, never wider than the umask allows a new file; those of a new file
// when the input cannot be looked at.
mode_t outputModeFor(const std::string& input);

// When a file's bytes go to the disk: before it takes its name, or later,
// when the caller syncs the file system once for many files (as a site of
// thousands does before it records them as written). Either way a name
// never shows a half-written file to a reader.
enum class FlushToDisk { now, later };

// One output being written. While it lives, the signals that end the
// program wait: a write that finds one pending fails, the temporary is
// removed, and the signal then takes its course.
class AtomicFile {
public:
    // Throws WriteError naming `path` when no temporary can be made.
    AtomicFile(std::string path, mode_t mode = 0666);
    ~AtomicFile();  // removes the temporary unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(std::string_view bytes);  // throws WriteError
    // Flushes (unless `flush` is later), closes and renames into place;
    // throws WriteError.
    void commit(FlushToDisk flush = FlushToDisk::now);
    // The name the bytes go to until commit.
    const std::string& temporary() const { return temporary_; }

private:
    WriteError abandon(int error);

    std::string path_;
    std::string temporary_;
    int fd_ = -1;
    sigset_t before_{};
    bool sizeLimitPending_ = false;
};

// Throws WriteError naming the file and the reason; no temporary is left.
void writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode = 0666,
                         FlushToDisk flush = FlushToDisk::now);

// Removes the temporaries in `directory` that a run which is gone left
// behind (it was killed outright); the names of those removed.
std::vector<std::string> removeStaleTemporaries(const std::string& directory);
