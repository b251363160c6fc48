// The record a gallery keeps of what it wrote, in "manifest.json" at the
// site's root: the settings it drew with, and for each file page (by its
// path in the site) the hashes of the file's bytes and name, its
// neighbours and what the index shows of it. A later run draws again only
// what differs, and removes what the record names and the tree no longer has.
#pragma once

#include <map>
#include <set>
#include <string>

#include "gallery/SitePages.h"

namespace gallery {

struct ManifestEntry {
    std::string hash;      // of the bytes
    std::string nameHash;  // of the host name
    std::string previous, next;  // the neighbours' stems
    FileSummary summary;
    bool operator==(const ManifestEntry& other) const {
        return hash == other.hash && nameHash == other.nameHash && previous == other.previous && next == other.next;
    }
};

struct Manifest {
    std::string settings;
    std::map<std::string, ManifestEntry> files;  // by page path, "sub/menu.bbs.html"
    std::set<std::string> directories;           // "" for the root, "sub/" ...
};

inline constexpr const char* manifestName = "manifest.json";

// An empty manifest when there is none or it cannot be read: then every
// file is drawn.
Manifest readManifest(const std::string& path);
std::string manifestText(const Manifest& manifest);

}  // namespace gallery
