// DOS-style paths mapped onto the host file system.
#include "platform/HostPath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <memory>

namespace {
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // toupper is undefined for negative values, which a plain char above 127 may give, hence
        // the casts.
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The entry of `dir` named `name`, exact case first, else any case.
std::string matchEntry(const std::string& dir, const std::string& name) {
    std::string exact = dir.empty() ? name : dir + "/" + name;
    struct stat st;
    // lstat does not follow links, so a dangling link still counts as an exact match.
    if (lstat(exact.c_str(), &st) == 0) return name;
    std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.empty() ? "." : dir.c_str()), closedir);
    if (!d) return name;
    while (dirent* e = readdir(d.get())) {
        // Where several entries differ only in case, the first that readdir delivers wins.
        if (sameIgnoringCase(e->d_name, name)) return e->d_name;
    }
    // With no match the name stays as given, so a path to a file not yet made still comes out
    // usable.
    return name;
}
}  // namespace

// Resolves part by part, each looked up in the directory matched so far: with /data on disk,
// C:\DATA\NEW.TXT gives /data/NEW.TXT if no such file exists.
std::string hostPathFor(std::string_view dosPath) {
    std::string path(dosPath);
    // Only the drive goes, so C:FOO becomes the relative FOO.
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') path.erase(0, 2);
    for (char& c : path)
        if (c == '\\') c = '/';
    std::string result;
    std::size_t pos = 0;
    if (!path.empty() && path[0] == '/') {
        result = "/";
        pos = 1;
    }
    while (pos <= path.size()) {
        std::size_t slash = path.find('/', pos);
        std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        // Empty parts, from doubled or trailing slashes, are dropped.
        if (!part.empty()) {
            std::string dir = result == "/" ? "/" : (result.empty() ? "" : result);
            std::string matched = (part == "." || part == "..") ? part : matchEntry(dir, part);
            if (!result.empty() && result.back() != '/') result += "/";
            result += matched;
        }
        if (slash == std::string::npos) break;
        pos = slash + 1;
    }
    return result;
}
