// Atomic file writing: mkstemp beside the target, write, fsync, rename.
#include "export/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

WriteError failure(const std::string& path, int error) { return WriteError{path + ": " + std::strerror(error)}; }

}  // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    std::string directory = ".";
    if (auto slash = path.rfind('/'); slash != std::string::npos) directory = path.substr(0, slash + 1);
    std::string pattern = (directory == "." ? std::string{} : directory) + ".tintshow-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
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
