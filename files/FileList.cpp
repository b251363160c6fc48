// The file list builder: a counting pass, a collecting pass, then the sort.
#include "files/FileList.h"

#include <algorithm>

#include "errors/ErrorExits.h"
#include "files/DirSearch.h"
#include "files/KeyedSort.h"
#include "platform/host/RunTime.h"

FileListState fileList;

namespace {
constexpr int allAttributes = 63;
constexpr int subscriptOutOfRange = 9;

std::string_view foundName(const std::string& field) {
    std::string_view name(field);
    return name.substr(0, name.find('\0'));
}

// Calls the search; true when an entry was found, false at the end of the
// matches. A missing path sets `noPath`; other failures end the program.
bool search(DirEntry& entry, const std::string& pattern, int mode, bool& noPath) {
    dirSearch(entry.attribute, entry.time, entry.date, entry.size, pattern, entry.name, mode, errors.resultCode);
    int result = errors.resultCode;
    if (result == searchNoMatch || result == searchNoMoreFiles) return false;
    if (result == searchNoPath) {
        noPath = true;
        return false;
    }
    if (result > 0) elementErrorReport();
    return true;
}

// First pass: the number of entries not beginning with ".", and the width
// that fits the longest name.
bool countMatches(const std::string& pattern, int& count, int& width) {
    DirEntry entry;
    entry.attribute = allAttributes;
    count = 0;
    width = dosListWidth;
    bool noPath = false;
    for (int mode = 1; search(entry, pattern, mode, noPath); mode = 2) {
        std::string_view name = foundName(entry.name);
        if (!name.empty() && name[0] == '.') continue;
        ++count;
        width = std::max(width, static_cast<int>(name.size()) + 1);
    }
    return !noPath;
}

// Second pass: the names with an extension, into entries 0, 1, ...
int collectNames(const std::string& pattern, int width) {
    DirEntry entry;
    entry.attribute = allAttributes;
    int stored = 0;
    bool noPath = false;
    for (int mode = 1; search(entry, pattern, mode, noPath); mode = 2) {
        std::string_view name = foundName(entry.name);
        std::size_t dot = name.find('.');
        if (name.empty() || dot == std::string_view::npos || dot == 0) continue;
        if (stored >= static_cast<int>(fileList.list.size())) throw RunTimeFailure{subscriptOutOfRange};
        std::string padded(name);
        padded.resize(std::max<std::size_t>(static_cast<std::size_t>(width), name.size() + 1), ' ');
        fileList.list[static_cast<std::size_t>(stored)] = std::move(padded);
        ++stored;
    }
    return noPath ? 0 : stored;
}
}  // namespace

void buildFileList(std::string_view fileSpec) { buildFileList(fileSpec, {}); }

void buildFileList(std::string_view fileSpec, const std::vector<std::string>& shellNames) {
    std::string pattern(fileSpec);
    pattern += '\0';
    // The restriction lasts for this build only, however it ends.
    struct Restriction {
        explicit Restriction(const std::vector<std::string>& names) { dirSearchState.onlyNames = names; }
        ~Restriction() { dirSearchState.onlyNames.clear(); }
    } restriction(shellNames);
    fileList = FileListState{};
    fileList.list.assign(1, std::string(dosListWidth, ' '));
    int count = 0;
    int width = dosListWidth;
    if (countMatches(pattern, count, width)) {
        fileList.entryWidth = width;
        fileList.list.assign(static_cast<std::size_t>(count) + 1, std::string(static_cast<std::size_t>(width), ' '));
        fileList.matchCount = collectNames(pattern, width);
        keyedSort(fileList.list, fileList.matchCount, 1, width - 1);
    }
}
