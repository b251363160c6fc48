// The files a check covers: a file named as it is, whatever its name; a
// directory walked for display files (a display-file or art extension of
// the dialect table, or a name an --include pattern matches), leaving out
// dot-directories, editor backups and what --exclude matches; a DOS
// pattern matched in its directory.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace check {

struct CheckedFile {
    std::string path;      // as the host opens it
    std::string hostName;  // its last part
    bool named = false;    // named on the command line itself, not found by a walk or a pattern
};

using FileSink = std::function<void(CheckedFile)>;

// Shell patterns (fnmatch) matched against a walked file's path and its
// last part; an excluded directory is not entered.
struct WalkFilter {
    std::vector<std::string> excludes;
    std::vector<std::string> includes;
};

// Patterns that a directory's config file adds to the walk's own, matched
// against an entry's path from `relative` (the walked directory's path from
// the config file's, with a closing "/", or empty there) and its name.
struct DirectoryPatterns {
    const std::vector<std::string>* excludes = nullptr;
    const std::vector<std::string>* includes = nullptr;
    std::string relative;
};
// Asked once for each directory a walk enters, as the walk names it; false
// when no patterns are added there.
using PatternsOf = std::function<bool(const std::string& directory, DirectoryPatterns& patterns)>;

// What a walk left out, for --verbose.
struct WalkCounts {
    std::size_t otherNames = 0;      // no display-file extension
    std::size_t backups = 0;         // NAME~, *.bak, #NAME#
    std::size_t dotDirectories = 0;  // .git and the like, not entered
    std::size_t excluded = 0;        // matched by --exclude
    std::size_t otherKinds = 0;      // FIFOs, sockets, devices, dangling links
    WalkCounts& operator+=(const WalkCounts& more) {
        otherNames += more.otherNames;
        backups += more.backups;
        dotDirectories += more.dotDirectories;
        excluded += more.excluded;
        otherKinds += more.otherKinds;
        return *this;
    }
};

// Hands on the files of one command-line path as they are found. Returns
// false, with `problem` naming the path and the reason, when it or a
// directory under it cannot be read; what could be read is handed on all
// the same.
// With `later`, a walk does not enter the directories right under the
// path's own but hands each on to it where the walk would enter it; the
// caller walks them with walkDirectory (on other threads, say) and takes
// their files in those places, and their problems as the walk's own.
using DirectorySink = std::function<void(std::string directory)>;
bool collectFiles(const std::string& path, const WalkFilter& filter, const FileSink& onFile, WalkCounts& counts,
                  std::string& problem, const PatternsOf& patternsOf = {}, const DirectorySink& later = {});
// The walk of a directory and those under it, as collectFiles walks them.
bool walkDirectory(const std::string& directory, const WalkFilter& filter, const FileSink& onFile, WalkCounts& counts,
                   std::string& problem, const PatternsOf& patternsOf = {});

}  // namespace check
