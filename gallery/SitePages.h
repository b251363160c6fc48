// The HTML of the site: an index page for a directory and a page for a
// file. Every link is relative, so the site works from any folder, from
// file:// and from the server alike; every text from a file or a name is
// made valid UTF-8 and escaped. Pages hold no script but the two whose
// hashes their Content-Security-Policy lists, and work without them.
#pragma once

#include <string>
#include <vector>

#include "gallery/Listing.h"
#include "gallery/RenderedFile.h"

namespace gallery {

// What an index page shows of a file, kept in the manifest so that an
// unchanged file need not be drawn again for it.
struct FileSummary {
    std::string dialect;
    SauceFacts sauce;
    FindingCounts counts;
    int pages = 0;
    std::string failure;
};
FileSummary summaryOf(const RenderedFile& file);

// Where a page stands in the site, and whether the server shows it live.
struct PagePlace {
    std::string directoryTitle;  // the directory's path below the root, "" for the root
    int depth = 0;               // directories between the root and the page
    // Not empty on a served page: where it hears of changes to its file
    // (Server-Sent Events), relative to the page.
    std::string events;
};

// The page of a file; `previous` and `next` are the neighbouring files of
// its directory listing (nullptr at an end).
std::string filePage(const RenderedFile& file, const std::string& stem, const ListedEntry* previous,
                     const ListedEntry* next, const PagePlace& place);

// The index of a directory: `summaries` go with listing.files, in order.
std::string indexPage(const Listing& listing, const std::vector<FileSummary>& summaries, const PagePlace& place);

// The Content-Security-Policy of every page: nothing but the site's own
// styles, images, fonts and event stream, and the two hashed scripts.
std::string contentSecurityPolicy();

// A file's folder of images and its copy: "_files/STEM/".
std::string filesFolder(const std::string& stem);
// Its images: "screen-001.png" ..., "thumb.png".
std::string screenImageName(int number);
inline constexpr const char* thumbnailName = "thumb.png";
// The copy of the raw file in its folder: the safe stem of its name.
std::string rawCopyName(const std::string& hostName);

}  // namespace gallery
