// Directory listing of the gallery: one readdir, the keyed sort the file
// list uses, and the names of the outputs.
#include "gallery/Listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "displayfile/ShownNames.h"
#include "files/KeyedSort.h"
#include "platform/host/LetterCase.h"

namespace gallery {

std::vector<std::string> inListingOrder(std::vector<std::string> names) {
    if (names.empty()) return names;
    std::size_t width = 13;
    for (const std::string& name : names) width = std::max(width, name.size() + 1);
    // Each element: the upper-cased name padded to the key's width, then
    // the name itself, carried along by the sort. Shuffled first by the
    // same fixed permutation as the file list, so no order the directory
    // gives is the sort's worst case.
    std::vector<std::string> elements;
    for (const std::string& name : names) {
        std::string element = upperCaseLetters(name);
        element.resize(width, ' ');
        elements.push_back(element + name);
    }
    std::mt19937 random(1162);
    for (std::size_t i = elements.size(); i > 1; --i) std::swap(elements[i - 1], elements[random() % i]);
    keyedSort(elements, static_cast<int>(elements.size()) - 1, 1, static_cast<int>(width) - 1);
    for (std::string& element : elements) element.erase(0, width);
    return elements;
}

std::string safeStem(const std::string& hostName) {
    std::string stem;
    for (char ch : hostName) {
        auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-') {
            stem += ch;
        } else if (c >= 'A' && c <= 'Z') {
            stem += static_cast<char>(c - 'A' + 'a');
        } else {
            static constexpr char hex[] = "0123456789abcdef";
            stem += '_';
            stem += hex[c >> 4];
            stem += hex[c & 15];
        }
    }
    // Room for "~N", ".html" and the longest name a file system takes.
    if (stem.size() > 160) stem.resize(160);
    return stem;
}

namespace {

// Each entry gets its stem, "~2", "~3" ... after a taken one ("~" is never
// part of a safe stem); the names of the site's own files are taken first.
void nameEntries(std::vector<ListedEntry>& entries) {
    std::set<std::string> taken{"index.html", "_files", "_assets", "manifest.json"};
    for (ListedEntry& entry : entries) {
        std::string base = safeStem(entry.hostName);
        for (int n = 1;; ++n) {
            std::string stem = n == 1 ? base : base + "~" + std::to_string(n);
            std::string output = entry.directory ? stem : stem + ".html";
            if (taken.count(output) || taken.count(stem)) continue;
            taken.insert(output);
            taken.insert(stem);
            entry.stem = stem;
            break;
        }
    }
}

// What a path is: 'd' a directory, 'f' a file the viewer would list and
// show (not CONFIGWC.BBS, nor a refused type such as .EXE), 0 neither.
char kindOf(const std::string& path, const std::string& name, bool follow) {
    struct stat st {};
    if (name.empty() || name[0] == '.' || ::lstat(path.c_str(), &st) != 0) return 0;
    if (S_ISLNK(st.st_mode) && (!follow || ::stat(path.c_str(), &st) != 0)) return 0;
    if (S_ISDIR(st.st_mode)) return 'd';
    bool shown = name.find('.') != std::string::npos && listedNameShown(upperCaseLetters(name), refusedTypeList);
    return S_ISREG(st.st_mode) && shown ? 'f' : 0;
}

// Directories first, files after, each in listing order, then named.
Listing listed(const std::map<std::string, std::string>& directories, const std::map<std::string, std::string>& files) {
    Listing listing;
    auto add = [&](const std::map<std::string, std::string>& paths, bool directory) {
        std::vector<std::string> names;
        for (const auto& [name, path] : paths) names.push_back(name);
        for (const std::string& name : inListingOrder(names)) {
            if (!directory) listing.files.push_back(listing.entries.size());
            listing.entries.push_back({name, paths.at(name), directory, {}});
        }
    };
    add(directories, true);
    add(files, false);
    nameEntries(listing.entries);
    return listing;
}

}  // namespace

bool listDirectory(const std::string& hostDirectory, bool follow, Listing& listing, std::string& problem) {
    DIR* dir = ::opendir(hostDirectory.c_str());
    if (dir == nullptr) {
        problem = hostDirectory + ": " + std::strerror(errno);
        return false;
    }
    std::map<std::string, std::string> directories, files;
    std::string prefix = hostDirectory.empty() || hostDirectory.back() == '/' ? hostDirectory : hostDirectory + "/";
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        char kind = kindOf(prefix + name, name, follow);
        if (kind == 'd') directories[name] = prefix + name;
        if (kind == 'f') files[name] = prefix + name;
    }
    ::closedir(dir);
    listing = listed(directories, files);
    return true;
}

Listing listPaths(const std::vector<std::string>& hostPaths, bool follow) {
    std::map<std::string, std::string> directories, files;
    for (std::string path : hostPaths) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        std::string name = path.substr(path.rfind('/') + 1);
        char kind = kindOf(path, name, follow);
        if (kind == 'd') directories.emplace(name, path);
        if (kind == 'f') files.emplace(name, path);
    }
    return listed(directories, files);
}

}  // namespace gallery
