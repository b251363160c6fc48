// The names of an export run's outputs and the files they must not replace.
// Outputs are named NAME-001.EXT, NAME-002.EXT, ... from the host name of
// the display file (its own letter case and bytes, not the upper-cased DOS
// name the viewer shows); paths are host paths.
#pragma once

#include <sys/types.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// "MENU.BBS" or "art/Menu.bbs" gives "MENU" or "Menu": the host name
// without its directory and its last extension. A backslash is part of a
// host name, not a separator.
std::string outputStem(const std::string& hostFile);

// "MENU", 1, "txt" gives "MENU-001.txt".
std::string outputName(const std::string& stem, int number, std::string_view extension);

// The stem of each display file of a run, no two alike even in letter case,
// so that no file's outputs take another's names, also in a directory that
// ignores case (a DOS disk, an archive unpacked elsewhere). The first file
// of a stem has it; a later one has its whole name ("MENU.ASC"), and should
// that be taken too, the whole name and "~2", "~3", ... A stem too long for
// an output's name to fit the system's limit on a name (with room for the
// page number and the extension) is cut and ends in "~" and a short hash of
// what it stood for.
// The longest stem an output name may have: NAME_MAX less "-", ten digits,
// "." and the longest extension.
constexpr std::size_t longestStem = 255 - 16;
std::string fittedStem(const std::string& stem);

class OutputNames {
public:
    const std::string& stemFor(const std::string& hostFile);

private:
    std::map<std::string, std::string> stems_;  // by host path
    std::set<std::string> taken_;               // in ASCII lower case
};

// The files an output of the run may not replace: every file the run lists
// (read already or still to be read) and every output it wrote, known by
// their device and inode, so that another name of the same file (a
// directory that ignores case, a link) is caught too.
class OutputGuard {
public:
    // Each of the host paths that exists now.
    void protectInputs(const std::vector<std::string>& hostFiles);
    // Empty when `path` may be written; otherwise what is there, as
    // "X, which this run reads" or "X, written for Y".
    std::string clash(const std::string& path) const;
    // `path` was written for the display file `hostFile`.
    void wrote(const std::string& path, const std::string& hostFile);

private:
    std::map<std::pair<dev_t, ino_t>, std::string> kept_;
};
