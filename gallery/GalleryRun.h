// --export=gallery: the site of a tree of display files written into a
// directory, drawing again only what changed since the last run there.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "gallery/RenderedFile.h"

namespace gallery {

struct GalleryRequest {
    // One directory is the site's root; several paths, or files, are
    // listed together on the root's index.
    std::vector<std::string> paths;
    std::string output;
    RenderSettings settings;
    int jobs = 0;  // 0: one a core
    bool follow = false;  // symbolic links are followed
    std::string fontPath;  // empty: the fonts-pc VGA font
};

// Problems go to `messages`, one a line naming the file. The status is 0
// when every page was written and every file shown, 2 otherwise (the
// pages of the rest are written all the same).
int runGallery(const GalleryRequest& request, std::FILE* messages);

// What a run did, for its tests: the file pages drawn and removed.
struct GalleryCounts {
    int drawn = 0, kept = 0, removed = 0;
};
int runGallery(const GalleryRequest& request, std::FILE* messages, GalleryCounts& counts);

}  // namespace gallery
