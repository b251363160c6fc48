// One directory of the tree as the gallery lists it: its subdirectories
// first, then the files the viewer would list and show (names with an
// extension, none beginning with ".", no refused type), each group in the viewer's own listing order (the
// keyed sort over the upper-cased names), and each entry's name on the site:
// a stem of safe bytes, unique in the directory in any letter case, from
// which its page ("STEM.html"), its folder of images ("_files/STEM/") or, for
// a subdirectory, its folder ("STEM/") are named.
#pragma once

#include <string>
#include <vector>

namespace gallery {

struct ListedEntry {
    std::string hostName;  // the entry's own bytes
    std::string hostPath;  // what opens it
    bool directory = false;
    std::string stem;
};

struct Listing {
    std::vector<ListedEntry> entries;
    // The files' positions in `entries`, in order: previous and next run
    // through these.
    std::vector<std::size_t> files;
};

// Reads `hostDirectory`. Symbolic links are left out unless `follow`
// (a link may lead out of the tree, or round in a loop). False, with the
// reason in `problem`, when it cannot be read.
bool listDirectory(const std::string& hostDirectory, bool follow, Listing& listing, std::string& problem);

// The paths named on a command line as one listing: directories and
// files, by their last part. Paths that name nothing are left out.
Listing listPaths(const std::vector<std::string>& hostPaths, bool follow);

// The names in the viewer's listing order.
std::vector<std::string> inListingOrder(std::vector<std::string> names);

// "Menu File.BBS" gives "menu_20file.bbs": ASCII letters lower-cased,
// digits, "." and "-" kept, every other byte "_" and two hex digits.
std::string safeStem(const std::string& hostName);

}  // namespace gallery
