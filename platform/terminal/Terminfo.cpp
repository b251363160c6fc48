// The terminal database read directly: the entry's file found where ncurses
// looks for it (TERMINFO, ~/.terminfo, TERMINFO_DIRS, then the system's
// directories), by the type's first letter or its hexadecimal code, and read
// by readTerminfoEntry. No terminal library is loaded for it.
#include "platform/terminal/Terminfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/TerminfoFile.h"

namespace {
// Where Debian's ncurses looks when the environment names nothing else.
constexpr std::string_view systemDirectories[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
// The largest compiled entry ncurses reads.
constexpr std::size_t largestEntry = 32768;

// The directories in the order they are searched; an empty member of
// TERMINFO_DIRS stands for the system's directories.
std::vector<std::string> searchDirectories() {
    std::vector<std::string> directories;
    auto addSystem = [&directories] {
        for (std::string_view system : systemDirectories) directories.emplace_back(system);
    };
    if (const char* own = std::getenv("TERMINFO"); own != nullptr && *own != '\0') directories.emplace_back(own);
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') directories.push_back(std::string(home) + "/.terminfo");
    const char* dirs = std::getenv("TERMINFO_DIRS");
    if (dirs == nullptr || *dirs == '\0') {
        addSystem();
        return directories;
    }
    std::string_view list(dirs);
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = std::min(list.find(':', start), list.size());
        if (end == start) {
            addSystem();
        } else {
            directories.emplace_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    return directories;
}

// The file's bytes, at most one more than the largest entry; nothing when
// it cannot be opened as a regular file.
std::optional<std::string> readEntryFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes(largestEntry + 1, '\0');
    std::size_t got = 0;
    for (ssize_t n; got < bytes.size() && (n = ::read(fd, bytes.data() + got, bytes.size() - got)) > 0;)
        got += static_cast<std::size_t>(n);
    ::close(fd);
    bytes.resize(got);
    return bytes;
}
}  // namespace

std::optional<TerminfoEntry> lookUpTerminfo(const char* term) {
    if (term == nullptr) return std::nullopt;
    std::string_view name(term);
    // A type is a name, never a path.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos || name.size() > 255)
        return std::nullopt;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name[0]));
    for (const std::string& directory : searchDirectories()) {
        for (const std::string& subdirectory : {std::string(1, name[0]), std::string(hex)}) {
            std::optional<std::string> bytes = readEntryFile(directory + "/" + subdirectory + "/" + std::string(name));
            if (!bytes) continue;
            if (bytes->size() > largestEntry) return std::nullopt;
            return readTerminfoEntry(*bytes);
        }
    }
    return std::nullopt;
}
