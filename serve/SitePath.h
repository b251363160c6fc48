// What a request's path names on the served site, found by walking the
// listings from the root: each part of the path must be the stem of an
// entry the gallery lists there, so nothing outside the listed tree can be
// named at all. Paths are the request target's, percent-decoded here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gallery/Listing.h"

namespace serve {

enum class Resource { index, filePage, screen, thumbnail, raw, asset, events, notFound, badPath };

struct SiteDirectory {
    std::string hostPath;  // absolute, resolved
    std::string title;     // below the root, in the host's bytes; "" for the root
    int depth = 0;
    gallery::Listing listing;
};

struct SiteTarget {
    Resource resource = Resource::notFound;
    SiteDirectory directory;
    std::size_t entry = 0;     // in directory.listing, for a file's resources
    int screen = 0;            // from 1, for Resource::screen
    std::string asset;         // the name in "_assets/"
    std::string eventsFor;     // the page path an event stream is for
    bool addSlash = false;     // a directory named without its "/": its links need it
};

struct SiteRoot {
    std::string hostPath;  // absolute, resolved, without a final "/"
    bool follow = false;   // links followed, though never out of the root
};

// The request target ("/art/piece.ans.html?x"): the path before "?",
// decoded. Gives badPath for a "%" not followed by two hex digits, an
// encoded "/", "\" or NUL, or a part "." or "..".
SiteTarget resolveTarget(const SiteRoot& root, const std::string& target);

// True when `hostPath`, resolved, is the root or below it.
bool underRoot(const SiteRoot& root, const std::string& hostPath);

}  // namespace serve
