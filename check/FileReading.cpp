// Opening, checking and reading one file.
#include "check/FileReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace check {

bool readRegularFile(const std::string& path, std::string& bytes, ReadFacts& facts, std::string& problem,
                     std::size_t limit) {
    // O_NONBLOCK: opening a FIFO with no writer would wait for one.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // A socket cannot be opened at all; say what it is.
        int failure = errno;
        struct stat st {};
        problem = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)
                      ? kindOfFile(st.st_mode) + ", not a regular file: not read"
                      : std::generic_category().message(failure);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        problem = std::generic_category().message(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = kindOfFile(st.st_mode) + ", not a regular file: not read";
        ::close(fd);
        return false;
    }
    facts.mode = st.st_mode;
    facts.fileSize = static_cast<std::size_t>(st.st_size);
    // Sized for the whole file (one more byte shows whether it grew
    // meanwhile); a file that grows is read on, up to the limit.
    std::size_t expected = st.st_size > 0 ? facts.fileSize + 1 : 65536;
    bytes.resize(std::min(expected, limit + 1));
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > limit) break;
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::generic_category().message(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
        // The size fstat gave, in a buffer with room for more: the file as
        // it was when opened, so no read is spent on hearing of its end
        // (one system call a file). One that grew goes on being read.
        if (filled == facts.fileSize && filled < bytes.size()) break;
    }
    facts.truncated = filled > limit;
    bytes.resize(std::min(filled, limit));
    ::close(fd);
    return true;
}

}  // namespace check
