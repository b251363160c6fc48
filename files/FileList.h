// The sorted list of the files that match the file pattern, built from one
// snapshot of the directory with the keyed sort. Each listed name carries
// the host name it came from, which is what opens the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "errors/ErrorExits.h"
#include "files/DirSearch.h"

constexpr int dosListWidth = 13;  // 8 + "." + 3, and one blank

struct FileListState {
    // Entries 0 to the count of matches not beginning with "."; after a
    // build entry 0 is blank and entries 1 to matchCount hold the names in
    // ascending order, each padded with blanks to entryWidth. Entries past
    // matchCount are blank.
    std::vector<std::string> list;
    int matchCount = 0;
    // 13, or one more than the longest name found when host names longer
    // than 8 + 3 match, so that no name is cut.
    int entryWidth = dosListWidth;
    // hostNames[i] is the host's own name of list[i], empty for the blank
    // entries; hostDirectory is the host path of the directory searched
    // ("" for the current one).
    std::vector<std::string> hostNames;
    std::string hostDirectory;
    // A list joined from several searches (appendFileList) keeps each
    // entry's own directory here: its host path and its DOS prefix. Empty
    // for the list of one search.
    std::vector<std::string> hostDirectories;
    std::vector<std::string> dosPrefixes;
    // The key comparisons the sort made.
    std::uint64_t sortComparisons = 0;
};

// The error trap's session with the directory search and the list.
struct ListingSession : ErrorSession {
    using ErrorSession::ErrorSession;
    DirSearchState dirSearchState;
    FileListState fileList;
};

// Builds the list for `filePattern` (a DOS pattern, "\" between
// directories). A path that does not exist, or nothing matching, gives
// matchCount 0. A failing search ends the program through
// elementErrorReport with session.errors.resultCode. The directory is read once:
// a file created meanwhile is either in the list or not, and one removed
// meanwhile fails when it is opened.
void buildFileList(ListingSession& session, std::string_view filePattern);

// The same for names a shell expanded: `shellNames` are host names (exact
// case, no directory) of entries in the directory of `filePattern`, whose last
// part is then not used as a pattern. The list holds those of them that a
// search of the directory would give, with the same skips and in the same
// order. An empty `shellNames` searches `filePattern` as above.
void buildFileList(ListingSession& session, std::string_view filePattern, const std::vector<std::string>& shellNames);

// Appends the matches of `part` (one search's list, its DOS prefix
// `dosPrefix`) to `joined` in their order, after those already there: a
// list of several arguments, each searched as one. `joined` starts as
// FileListState{} or an earlier result of this.
void appendFileList(FileListState& joined, const FileListState& part, const std::string& dosPrefix);

// The host path that opens entry `index` of the list.
std::string listedHostPath(const FileListState& fileList, int index);
