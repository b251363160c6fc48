// Host directories read for the DOS directory search.
#include "platform/host/HostDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/host/HostPath.h"

namespace {
struct ErrnoRow {
    int error;
    int dosError;
};

constexpr ErrnoRow errnoTable[] = {
    {ENOENT, dosPathNotFound},        // the directory does not exist
    {ENOTDIR, dosPathNotFound},       // a component is not a directory
    {ENAMETOOLONG, dosPathNotFound},  // no such path can exist
    {ELOOP, dosPathNotFound},         // a symbolic-link loop leads nowhere
    {EACCES, dosAccessDenied},        // no permission to read or search
    {EPERM, dosAccessDenied},         // no permission to read or search
    {EMFILE, dosTooManyFiles},        // out of file handles
    {ENFILE, dosTooManyFiles},        // out of file handles
    {ENOMEM, dosNoMemory},            // out of memory
    {EIO, dosCriticalFail},           // the device failed
};

using DirHandle = std::unique_ptr<DIR, int (*)(DIR*)>;

// DOS dates run from 1980 to 2107; host times outside are pinned to the ends.
LocalDateTime dosTime(std::time_t seconds) {
    std::tm local{};
    LocalDateTime result{1980, 1, 1, 0, 0, 0};
    if (!localtime_r(&seconds, &local)) return result;
    int year = local.tm_year + 1900;
    if (year < 1980) return result;
    if (year > 2107) return {2107, 12, 31, 23, 59, 58};
    int second = std::min(local.tm_sec, 59);
    return {year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, second - second % 2};
}

// Control characters would act on the screen where the name is shown.
bool showableName(std::string_view name) {
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32) return false;
    return true;
}

// Who the program runs as on the file system, for the read-only bit:
// taken once a directory, so that each entry costs one fstatat and nothing
// more. setfsuid with an invalid id changes nothing and tells the current one.
struct Writer {
    uid_t user = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
    std::vector<gid_t> groups;
    Writer() {
        groups.push_back(static_cast<gid_t>(::setfsgid(static_cast<gid_t>(-1))));
        int count = ::getgroups(0, nullptr);
        if (count > 0) {
            std::vector<gid_t> more(static_cast<std::size_t>(count));
            count = ::getgroups(count, more.data());
            if (count > 0) groups.insert(groups.end(), more.begin(), more.begin() + count);
        }
    }
    // By the permission bits alone, as the kernel checks them without ACLs.
    bool mayWrite(const struct stat& st) const {
        if (user == 0) return true;
        if (st.st_uid == user) return (st.st_mode & S_IWUSR) != 0;
        if (std::find(groups.begin(), groups.end(), st.st_gid) != groups.end()) return (st.st_mode & S_IWGRP) != 0;
        return (st.st_mode & S_IWOTH) != 0;
    }
};

// Whether `dir` is a root: its ".." is itself. DOS has no "." and ".." there.
bool isRoot(int dirFd) {
    struct stat self, parent;
    if (fstat(dirFd, &self) != 0 || fstatat(dirFd, "..", &parent, 0) != 0) return false;
    return self.st_dev == parent.st_dev && self.st_ino == parent.st_ino;
}

// The entry `name` of the open directory, or false when it is left out;
// `error` is then set when the directory itself cannot be searched.
bool describe(int dirFd, const char* name, const Writer& writer, HostEntry& entry, int& error) {
    struct stat st;
    if (fstatat(dirFd, name, &st, 0) != 0) {
        // A dangling link or an entry removed meanwhile is just not there.
        if (errno != ENOENT && errno != ELOOP) error = errno;
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        entry.attribute = directoryAttribute;
        entry.size = 0;
    } else if (S_ISREG(st.st_mode)) {
        entry.attribute = archiveAttribute;
        entry.size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<std::uint32_t>(st.st_size);
    } else {
        return false;
    }
    std::string_view view(name);
    if (view.size() > 1 && view[0] == '.' && view != "..") entry.attribute |= hiddenAttribute;
    if (!writer.mayWrite(st)) entry.attribute |= readOnlyAttribute;
    entry.name = name;
    entry.modified = dosTime(st.st_mtim.tv_sec);
    return true;
}

// "." and ".." first, in that order; the rest keep the host's order.
void dotEntriesFirst(std::vector<HostEntry>& entries) {
    auto rank = [](const HostEntry& e) { return e.name == "." ? 0 : e.name == ".." ? 1 : 2; };
    std::stable_partition(entries.begin(), entries.end(), [&](const HostEntry& e) { return rank(e) < 2; });
    if (entries.size() >= 2 && rank(entries[0]) == 1 && rank(entries[1]) == 0) std::swap(entries[0], entries[1]);
}
}  // namespace

int dosErrorForErrno(int error) {
    for (const ErrnoRow& row : errnoTable)
        if (row.error == error) return row.dosError;
    return dosGeneralFailure;
}

int readHostDirectory(std::string_view dosDirectory, const std::function<bool(std::string_view)>& wanted,
                      std::vector<HostEntry>& entries) {
    entries.clear();
    std::string path = hostPathFor(dosDirectory);
    if (path.empty()) path = ".";
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return dosErrorForErrno(errno);
    DirHandle dir(fdopendir(fd), closedir);
    if (!dir) {
        int error = errno;
        ::close(fd);
        return dosErrorForErrno(error);
    }
    bool root = isRoot(fd);
    const Writer writer;
    int error = 0;
    while (error == 0) {
        errno = 0;
        dirent* e = readdir(dir.get());
        if (!e) {
            error = errno;
            break;
        }
        std::string_view name(e->d_name);
        bool dots = name == "." || name == "..";
        if ((dots && root) || !showableName(name) || !wanted(name)) continue;
        HostEntry entry;
        if (describe(fd, e->d_name, writer, entry, error)) entries.push_back(std::move(entry));
    }
    if (error != 0) {
        entries.clear();
        return dosErrorForErrno(error);
    }
    dotEntriesFirst(entries);
    return 0;
}
