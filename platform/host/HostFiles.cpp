// Host files opened by DOS-style names, and the table of host errors as
// run-time error numbers.
#include "platform/host/HostFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/host/HostPath.h"
#include "platform/host/RunTime.h"

namespace {
struct ErrnoRow {
    int error;
    int number;
};

constexpr ErrnoRow errnoTable[] = {
    {ENOENT, 53},        // file not found (76 when the directory is missing, below)
    {ENOTDIR, 76},       // path not found
    {EACCES, 70},        // permission denied
    {EPERM, 70},         // permission denied
    {EROFS, 70},         // permission denied
    {EISDIR, 75},        // path/file access error
    {ELOOP, 75},         // path/file access error: a symbolic-link loop
    {ENAMETOOLONG, 64},  // bad file name
    {EIO, 57},           // device I/O error
    {ENXIO, 68},         // device unavailable
    {ENODEV, 68},        // device unavailable
    {ENOMEM, 7},         // out of memory
    {EMFILE, 67},        // too many files
    {ENFILE, 67},        // too many files
};

[[noreturn]] void fail(int error) { throw RunTimeFailure{errorNumberForErrno(error)}; }

bool parentExists(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return true;
    std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    struct stat st;
    return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

int errorNumberForErrno(int error) {
    for (const ErrnoRow& row : errnoTable)
        if (row.error == error) return row.number;
    return 57;
}

OpenFiles::~OpenFiles() { closeAllFiles(*this); }

int openForReading(OpenFiles& files, std::string_view dosPath) { return openHostFile(files, hostPathFor(dosPath)); }

int openHostFile(OpenFiles& files, const std::string& path) {
    // O_NONBLOCK so that a FIFO or a device cannot hold the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        int error = errno;
        if (error == ENOENT && !parentExists(path)) throw RunTimeFailure{76};
        fail(error);
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw RunTimeFailure{75};
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    files.handles.push_back(fd);
    return fd;
}

std::size_t readBytes(int handle, char* buffer, std::size_t size) {
    for (;;) {
        ssize_t n = ::read(handle, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) fail(errno);
    }
}

std::size_t fileSize(int handle) {
    struct stat st {};
    if (::fstat(handle, &st) != 0 || st.st_size < 0) return 0;
    return static_cast<std::size_t>(st.st_size);
}

void closeFile(OpenFiles& files, int handle) {
    auto& handles = files.handles;
    auto it = std::find(handles.begin(), handles.end(), handle);
    if (it != handles.end()) {
        handles.erase(it);
        ::close(handle);
    }
}

void closeAllFiles(OpenFiles& files) {
    for (int fd : files.handles) ::close(fd);
    files.handles.clear();
}

int openFileCount(const OpenFiles& files) { return static_cast<int>(files.handles.size()); }
