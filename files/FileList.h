// The sorted list of the files that match the file specification, built
// with two directory searches and the keyed sort.
#pragma once

#include <string>
#include <string_view>
#include <vector>

constexpr int dosListWidth = 13;  // 8 + "." + 3, and one blank

struct FileListState {
    // Entries 0 to the first pass's count; after a build entry 0 is blank
    // and entries 1 to matchCount hold the names in ascending order, each
    // padded with blanks to entryWidth. Entries past matchCount are blank.
    std::vector<std::string> list;
    int matchCount = 0;
    // 13, or one more than the longest name found when host names longer
    // than 8 + 3 match, so that no name is cut.
    int entryWidth = dosListWidth;
};

extern FileListState fileList;

// Builds the list for `fileSpec` (a DOS specification, "\" between
// directories). A path that does not exist, or nothing matching, gives
// matchCount 0. A failing search ends the program through
// elementErrorReport with errors.resultCode; more names in the second pass
// than the first counted is run-time failure 9.
void buildFileList(std::string_view fileSpec);

// The same for names a shell expanded: `shellNames` are host names (exact
// case, no directory) of entries in the directory of `fileSpec`, whose last
// part is then not used as a pattern. The list holds those of them that a
// search of the directory would give, with the same skips and in the same
// order. An empty `shellNames` searches `fileSpec` as above.
void buildFileList(std::string_view fileSpec, const std::vector<std::string>& shellNames);
