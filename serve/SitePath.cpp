// Request paths walked through the listings.
#include "serve/SitePath.h"

#include <climits>
#include <cstdlib>

#include "gallery/SitePages.h"

namespace serve {

namespace {

// Gives -1 for a character that is no hex digit. Setting bit 0x20 folds "A" to "F" onto "a" to
// "f", so one range test covers both cases.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The decoded parts of the path, or nothing when it is bad.
std::optional<std::vector<std::string>> pathParts(const std::string& target, bool& trailingSlash) {
    // The query is cut off before decoding, so an encoded "%3F" stays part of a name.
    std::string path = target.substr(0, target.find_first_of("?#"));
    if (path.empty() || path[0] != '/') return std::nullopt;
    std::vector<std::string> parts;
    std::string part;
    // Runs one step past the end, so the last part is closed by the same branch as a "/".
    for (std::size_t k = 1; k <= path.size(); ++k) {
        if (k == path.size() || path[k] == '/') {
            // Tested on the decoded part, so "%2e%2e" is refused like "..". Empty parts are
            // dropped: "//art" names the same as "/art".
            if (part == "." || part == "..") return std::nullopt;
            if (!part.empty()) parts.push_back(part);
            part.clear();
            continue;
        }
        char c = path[k];
        if (c == '%') {
            // Both digits must lie inside the path: "%4" at its end gives -1 and is refused, while
            // "%41" gives 4 << 4 | 1 = 65, "A".
            int high = k + 2 < path.size() ? hexValue(path[k + 1]) : -1;
            int low = high >= 0 ? hexValue(path[k + 2]) : -1;
            if (low < 0) return std::nullopt;
            c = static_cast<char>(high << 4 | low);
            // A decoded "/" would otherwise sit inside a part without having split it.
            if (c == '/' || c == '\\' || c == '\0') return std::nullopt;
            k += 2;
        } else if (c == '\\') {
            return std::nullopt;
        }
        part += c;
    }
    trailingSlash = path.back() == '/';
    return parts;
}

// The result points into `listing`, so it lasts only as long as those entries do. Without a match
// `at` is left at the number of entries, which is no valid index.
const gallery::ListedEntry* entryOf(const gallery::Listing& listing, const std::string& stem, bool directory,
                                    std::size_t& at) {
    for (at = 0; at < listing.entries.size(); ++at)
        if (listing.entries[at].stem == stem && listing.entries[at].directory == directory) return &listing.entries[at];
    return nullptr;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "screen-007.png" gives 7; 0 for anything else.
int screenNumber(const std::string& name) {
    // 14 is 7 for "screen-", 3 digits and 4 for ".png". "screen-000.png" also gives 0, so it
    // counts as no screen.
    if (name.size() != 14 || name.compare(0, 7, "screen-") != 0 || !endsWith(name, ".png")) return 0;
    int n = 0;
    for (std::size_t k = 7; k < 10; ++k) {
        if (name[k] < '0' || name[k] > '9') return 0;
        n = n * 10 + (name[k] - '0');
    }
    return n;
}

bool listed(const SiteRoot& root, SiteDirectory& directory) {
    std::string problem;
    return gallery::listDirectory(directory.hostPath, root.follow, directory.listing, problem);
}

}  // namespace

bool underRoot(const SiteRoot& root, const std::string& hostPath) {
    char resolved[PATH_MAX];
    // A path that does not exist cannot be resolved and counts as outside.
    if (::realpath(hostPath.c_str(), resolved) == nullptr) return false;
    std::string path = resolved;
    // The added "/" keeps "/srv/art2" from passing as below "/srv/art".
    return path == root.hostPath || path.starts_with(root.hostPath + "/");
}

// The reserved names are tried first, then directories are walked as far as they match, and what
// remains picks the resource. An early return leaves the default, notFound.
SiteTarget resolveTarget(const SiteRoot& root, const std::string& target) {
    SiteTarget out;
    bool trailingSlash = false;
    std::optional<std::vector<std::string>> parts = pathParts(target, trailingSlash);
    if (!parts) {
        out.resource = Resource::badPath;
        return out;
    }
    if (parts->size() == 2 && (*parts)[0] == "_assets") {
        out.resource = Resource::asset;
        out.asset = (*parts)[1];
        return out;
    }
    if (parts->size() == 1 && (*parts)[0] == "_events") {
        out.resource = Resource::events;
        std::size_t query = target.find("?page=");
        if (query != std::string::npos) out.eventsFor = target.substr(query + 6);
        return out;
    }
    out.directory.hostPath = root.hostPath;
    if (!listed(root, out.directory)) return out;
    std::size_t k = 0;
    // Down through the subdirectories the path names.
    for (; k < parts->size(); ++k) {
        std::size_t at = 0;
        const gallery::ListedEntry* sub = entryOf(out.directory.listing, (*parts)[k], true, at);
        if (sub == nullptr) break;
        // A listed entry may be a link, so where it really leads is checked before it is listed.
        if (!underRoot(root, sub->hostPath)) return out;
        // Built apart from `out.directory`, because `sub` points into the listing that the move
        // below replaces.
        SiteDirectory next;
        next.hostPath = sub->hostPath;
        next.title = out.directory.title + (out.directory.title.empty() ? "" : "/") + sub->hostName;
        next.depth = out.directory.depth + 1;
        if (!listed(root, next)) return out;
        out.directory = std::move(next);
    }
    std::vector<std::string> rest(parts->begin() + static_cast<std::ptrdiff_t>(k), parts->end());
    if (rest.empty() || (rest.size() == 1 && rest[0] == "index.html")) {
        out.resource = Resource::index;
        out.addSlash = rest.empty() && !trailingSlash && !parts->empty();
        return out;
    }
    // Sets `out.entry` as it searches, so that index counts only when this returns true.
    auto fileEntry = [&](const std::string& stem) {
        const gallery::ListedEntry* entry = entryOf(out.directory.listing, stem, false, out.entry);
        return entry != nullptr && underRoot(root, entry->hostPath);
    };
    // "piece.ans.html" less its 5 last characters looks for the stem "piece.ans".
    if (rest.size() == 1 && endsWith(rest[0], ".html") && fileEntry(rest[0].substr(0, rest[0].size() - 5))) {
        out.resource = Resource::filePage;
    } else if (rest.size() == 3 && rest[0] == "_files" && fileEntry(rest[1])) {
        const gallery::ListedEntry& entry = out.directory.listing.entries[out.entry];
        if (rest[2] == gallery::thumbnailName) {
            out.resource = Resource::thumbnail;
        } else if (rest[2] == gallery::rawCopyName(entry.hostName)) {
            out.resource = Resource::raw;
        } else if ((out.screen = screenNumber(rest[2])) > 0) {
            out.resource = Resource::screen;
        }
    }
    return out;
}

}  // namespace serve
