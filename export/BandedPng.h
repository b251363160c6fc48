// A large PNG compressed on several threads: the image is drawn whole
// first, then its rows are deflated in bands at once, each band a piece of
// one zlib stream (ended by a full flush, so the pieces join), and the file
// is put together chunk by chunk. Small images are not worth the threads.
#pragma once

#include <cstddef>
#include <string>

#include "export/VgaPalette.h"

// The PNG of `height` rows of `rowBytes` bytes each at `rows` (packed as
// the colour type needs: 4 or 8 bits a palette entry, or RGB); nothing
// when zlib fails.
bool writeBandedPng(std::string& out, int width, int height, int depth, const Rgb* palette, int colours,
                    const std::string& rows, std::size_t rowBytes);
