// The file list builder: one pass of the directory search over one snapshot
// of the directory, a shuffle, then the keyed sort.
#include "files/FileList.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "files/KeyedSort.h"

namespace {
constexpr int allAttributes = 63;

std::string_view foundName(const std::string& field) {
    std::string_view name(field);
    return name.substr(0, name.find('\0'));
}

// Calls the search; true when an entry was found, false at the end of the
// matches. A missing path sets `noPath`; other failures end the program.
bool search(ListingSession& session, DirEntry& entry, const std::string& pattern, int mode, bool& noPath) {
    dirSearch(session.dirSearchState, entry.attribute, entry.time, entry.date, entry.size, pattern, entry.name, mode, session.errors.resultCode,
              entry.hostName);
    int result = session.errors.resultCode;
    if (result == searchNoMatch || result == searchNoMoreFiles) return false;
    if (result == searchNoPath) {
        noPath = true;
        return false;
    }
    if (result > 0) elementErrorReport(session);
    return true;
}

struct Found {
    std::string dosName;
    std::string hostName;
};

// The entries with an extension, and the count of every entry not
// beginning with "." (the size of the list array). False for a missing path.
bool collect(ListingSession& session, const std::string& pattern, std::vector<Found>& found, std::size_t& counted) {
    DirEntry entry;
    entry.attribute = allAttributes;
    counted = 0;
    bool noPath = false;
    for (int mode = findFirst; search(session, entry, pattern, mode, noPath); mode = findNext) {
        std::string_view name = foundName(entry.name);
        if (name.empty() || name[0] == '.') continue;
        ++counted;
        if (name.find('.') == std::string_view::npos) continue;
        found.push_back({std::string(name), std::move(entry.hostName)});
    }
    return !noPath;
}

// A fixed permutation (the same on every run, on every standard library),
// so that no order the host gives the names in, such as the two interleaved
// runs of a byte-sorted directory of mixed case, is the sort's worst case.
void shuffle(std::vector<std::string>& elements) {
    std::mt19937 random(1162);
    for (std::size_t i = elements.size(); i > 1; --i) std::swap(elements[i - 1], elements[random() % i]);
}
}  // namespace

std::string listedHostPath(const FileListState& fileList, int index) {
    const std::string& name = fileList.hostNames.at(static_cast<std::size_t>(index));
    const std::string& directory =
        fileList.hostDirectories.empty() ? fileList.hostDirectory : fileList.hostDirectories.at(static_cast<std::size_t>(index));
    if (directory.empty()) return name;
    return directory.back() == '/' ? directory + name : directory + "/" + name;
}

void appendFileList(FileListState& joined, const FileListState& part, const std::string& dosPrefix) {
    if (joined.list.empty()) {
        joined.list.assign(1, std::string(dosListWidth, ' '));
        joined.hostNames.assign(1, std::string{});
        joined.hostDirectories.assign(1, std::string{});
        joined.dosPrefixes.assign(1, std::string{});
    }
    std::size_t firstNew = joined.list.size();
    for (std::size_t i = 0; i <= static_cast<std::size_t>(part.matchCount) && i < part.hostNames.size(); ++i) {
        if (part.hostNames[i].empty()) continue;
        joined.list.push_back(part.list[i]);
        joined.hostNames.push_back(part.hostNames[i]);
        joined.hostDirectories.push_back(part.hostDirectory);
        joined.dosPrefixes.push_back(dosPrefix);
        ++joined.matchCount;
    }
    // Every entry at one width; the earlier ones only when this part's is wider.
    if (part.entryWidth > joined.entryWidth) {
        joined.entryWidth = part.entryWidth;
        firstNew = 0;
    }
    for (std::size_t i = firstNew; i < joined.list.size(); ++i) joined.list[i].resize(static_cast<std::size_t>(joined.entryWidth), ' ');
    joined.sortComparisons += part.sortComparisons;
}

void buildFileList(ListingSession& session, std::string_view filePattern) { buildFileList(session, filePattern, {}); }

void buildFileList(ListingSession& session, std::string_view filePattern, const std::vector<std::string>& shellNames) {
    DirSearchState& dirSearchState = session.dirSearchState;
    FileListState& fileList = session.fileList;
    std::string pattern(filePattern);
    pattern += '\0';
    // The restriction lasts for this build only, however it ends.
    struct Restriction {
        Restriction(DirSearchState& s, const std::vector<std::string>& names) : search(s) { search.onlyNames = names; }
        ~Restriction() {
            search.onlyNames.clear();
            search.matches.clear();
        }
        DirSearchState& search;
    } restriction(dirSearchState, shellNames);
    fileList = FileListState{};
    fileList.list.assign(1, std::string(dosListWidth, ' '));
    fileList.hostNames.assign(1, std::string{});

    std::vector<Found> found;
    std::size_t counted = 0;
    if (!collect(session, pattern, found, counted)) return;
    std::size_t width = dosListWidth;
    for (const Found& f : found) width = std::max(width, f.dosName.size() + 1);

    // Each element is the padded DOS name, the sort key, followed by the
    // host name, which the sort carries along with its entry.
    std::vector<std::string> elements(found.size() + 1, std::string(width, ' '));
    for (std::size_t i = 0; i < found.size(); ++i) {
        std::string& element = elements[i];
        element.replace(0, found[i].dosName.size(), found[i].dosName);
        element += found[i].hostName;
    }
    found = {};
    shuffle(elements);
    int matchCount = static_cast<int>(elements.size()) - 1;
    keyedSort(elements, matchCount, 1, static_cast<int>(width) - 1, &fileList.sortComparisons);

    std::vector<std::string> hostNames(counted + 1);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        hostNames[i] = elements[i].substr(width);
        elements[i].resize(width);
    }
    elements.resize(counted + 1, std::string(width, ' '));
    fileList.list = std::move(elements);
    fileList.hostNames = std::move(hostNames);
    fileList.matchCount = matchCount;
    fileList.entryWidth = static_cast<int>(width);
    fileList.hostDirectory = dirSearchState.hostDirectory;
}
