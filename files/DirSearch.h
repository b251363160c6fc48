// The directory search: DOS find first / find next over host directories,
// one entry per call, results as DOS error codes plus 256.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/HostDirectory.h"

// One search result as the callers keep it. The callers prepare the texts;
// dirSearch writes only the name bytes and the date and time digits.
struct DirEntry {
    std::string name = std::string(13, ' ');  // the name, a zero byte, then leftovers
    int attribute = 0;                        // in: search mask; out: attribute found
    std::uint32_t size = 0;
    std::string date = "  /  /  ";            // mm/dd/yy, separators the caller's
    std::string time = "  :  :  ";            // hh:mm:ss, separators the caller's
    // The entry's name exactly as the host stores it: what opens the file,
    // whatever the DOS name shows (case, blanks, a ":").
    std::string hostName;
};

constexpr int findFirst = 1;
constexpr int findNext = 2;

// Search results besides 0 (found) and 256 + any other DOS error code.
constexpr int searchBadMode = -1;
constexpr int searchNoMatch = 258;      // nothing matches the pattern
constexpr int searchNoPath = 259;       // the directory does not exist
constexpr int searchNoMoreFiles = 274;  // past the last match

// Reads one directory for a find first; readHostDirectory on the host,
// something else in tests.
using DirectoryReader = std::function<int(std::string_view dosDirectory,
                                          const std::function<bool(std::string_view)>& wanted,
                                          std::vector<HostEntry>& entries)>;

// The one search in progress: the matches of the last find first, read
// from the directory at once (one snapshot) and handed out one by one.
struct DirSearchState {
    std::vector<HostEntry> matches;
    std::size_t next = 0;
    // The host path of the directory searched last ("" is the current one):
    // with an entry's hostName it opens that entry.
    std::string hostDirectory;
    DirectoryReader readDirectory = readHostDirectory;
    // When not empty, a find first takes exactly these host names of the
    // directory instead of matching the wildcards (names a shell expanded).
    std::vector<std::string> onlyNames;
};


// Find first (mode 1) or find next (mode 2). `pattern` is a DOS path
// with wildcards in its last part; "\" or "/" separate directories, and a
// leading drive letter with a colon names the current directory. Anything
// from a zero byte on is ignored. On success `result` is 0 and the outputs
// are written: the DOS name (the host name upper-cased, whole even when it
// is longer than 8 + 3) and a zero byte over the start of `name`, which is
// lengthened only when a long name needs it; the attribute; the size; the
// digits of `time` and `date`; and the entry's hostName. On failure only
// `result` changes.
// `search` is the run's search in progress.
void dirSearch(DirSearchState& search, int& attribute, std::string& time, std::string& date, std::uint32_t& size,
               std::string_view pattern, std::string& name, int mode, int& result, std::string& hostName);
// The same without the host name.
inline void dirSearch(DirSearchState& search, int& attribute, std::string& time, std::string& date, std::uint32_t& size,
                      std::string_view pattern, std::string& name, int mode, int& result) {
    std::string hostName;
    dirSearch(search, attribute, time, date, size, pattern, name, mode, result, hostName);
}
