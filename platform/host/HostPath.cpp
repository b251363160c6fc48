// DOS-style paths mapped onto the host file system.
#include "platform/host/HostPath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <memory>

namespace {
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The entry of `dir` named `name`: the exact name when it exists, else the
// one that differs only in case. When several do ("Menu.bbs", "menu.bbs"),
// the all-lower-case one is taken, else the first in byte order, so that the
// same name always opens the same file.
std::string matchEntry(const std::string& dir, const std::string& name) {
    std::string exact = dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
    struct stat st;
    if (lstat(exact.c_str(), &st) == 0) return name;
    std::unique_ptr<DIR, int (*)(DIR*)> d(opendir(dir.empty() ? "." : dir.c_str()), closedir);
    if (!d) return name;
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string best;
    while (dirent* e = readdir(d.get())) {
        std::string_view candidate(e->d_name);
        if (!sameIgnoringCase(candidate, name)) continue;
        if (candidate == lower) return lower;
        if (best.empty() || candidate < best) best = candidate;
    }
    return best.empty() ? name : best;
}
}  // namespace

std::string hostPathFor(std::string_view dosPath) {
    std::string path(dosPath);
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
