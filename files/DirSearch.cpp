// The directory search over host directories. A find first reads the whole
// directory once and keeps its matches, in the order the host side gives
// them, for the finds next.
#include "files/DirSearch.h"

#include <algorithm>

#include "files/DosWildcard.h"
#include "platform/host/HostPath.h"

namespace {
struct PatternParts {
    std::string_view directory;  // DOS path of the directory, "" = current
    std::string_view name;       // the wildcards for the names in it
};

PatternParts splitPattern(std::string_view pattern) {
    std::size_t sep = pattern.find_last_of("\\/");
    if (sep == std::string_view::npos) {
        // "C:*.BBS" searches the current directory.
        if (pattern.size() >= 2 && pattern[1] == ':') return {pattern.substr(0, 2), pattern.substr(2)};
        return {{}, pattern};
    }
    bool root = sep == 0 || (sep == 2 && pattern[1] == ':');
    return {pattern.substr(0, root ? sep + 1 : sep), pattern.substr(sep + 1)};
}

// DOS selects by the hidden, system, volume and directory bits: an entry
// qualifies when the mask includes every one of those that it has.
bool maskSelects(int mask, int attribute) {
    constexpr int special = hiddenAttribute | systemAttribute | volumeAttribute | directoryAttribute;
    return (attribute & special & ~mask) == 0;
}

void putTwoDigits(std::string& text, std::size_t at, int value) {
    text[at] = static_cast<char>('0' + value / 10);
    text[at + 1] = static_cast<char>('0' + value % 10);
}

void putThreeFields(std::string& text, int a, int b, int c) {
    if (text.size() < 8) text.resize(8, ' ');
    putTwoDigits(text, 0, a);
    putTwoDigits(text, 3, b);
    putTwoDigits(text, 6, c);
}

int findFirstMatch(DirSearchState& s, int mask, std::string_view pattern) {
    PatternParts parts = splitPattern(pattern);
    s.matches.clear();
    s.next = 0;
    auto wanted = [&](std::string_view hostName) {
        if (s.onlyNames.empty()) return dosNameMatches(parts.name, hostName);
        return std::binary_search(s.onlyNames.begin(), s.onlyNames.end(), hostName);
    };
    if (!s.onlyNames.empty()) std::sort(s.onlyNames.begin(), s.onlyNames.end());
    std::vector<HostEntry> entries;
    int error = s.readDirectory(parts.directory, wanted, entries);
    if (error != 0) return 256 + error;
    s.hostDirectory = hostPathFor(parts.directory);
    for (HostEntry& entry : entries)
        if (maskSelects(mask, entry.attribute)) s.matches.push_back(std::move(entry));
    return s.matches.empty() ? searchNoMatch : 0;
}
}  // namespace

void dirSearch(DirSearchState& s, int& attribute, std::string& time, std::string& date, std::uint32_t& size,
               std::string_view pattern, std::string& name, int mode, int& result, std::string& hostName) {
    if (mode != findFirst && mode != findNext) {
        result = searchBadMode;
        return;
    }
    if (mode == findFirst) {
        std::size_t end = pattern.find('\0');
        if (end != std::string_view::npos) pattern = pattern.substr(0, end);
        int found = findFirstMatch(s, attribute, pattern);
        if (found != 0) {
            result = found;
            return;
        }
    } else if (s.next >= s.matches.size()) {
        result = searchNoMoreFiles;
        return;
    }
    HostEntry& entry = s.matches[s.next++];
    std::string dosName = dosUpperCase(entry.name);
    if (name.size() < dosName.size() + 1) name.resize(dosName.size() + 1, ' ');
    name.replace(0, dosName.size(), dosName);
    name[dosName.size()] = '\0';
    attribute = entry.attribute;
    size = entry.size;
    const LocalDateTime& t = entry.modified;
    putThreeFields(time, t.hour, t.minute, t.second);
    putThreeFields(date, t.month, t.day, t.year % 100);
    hostName = std::move(entry.name);
    result = 0;
}
