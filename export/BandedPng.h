// A large PNG compressed on several threads: the image is drawn band by
// band, each band deflated on another thread while the next is drawn, each
// a piece of one zlib stream (ended by a full flush, so the pieces join),
// and the file is put together chunk by chunk. Small images are not worth
// the threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "export/VgaPalette.h"

// The PNG of `height` rows of `rowBytes` bytes each, drawn by `drawRow`
// in order (packed as the colour type needs: 4 or 8 bits a palette entry,
// or RGB); nothing when zlib fails.
bool writeBandedPng(std::string& out, int width, int height, int depth, const Rgb* palette, int colours,
                    const std::function<void(int y, std::uint8_t* row)>& drawRow, std::size_t rowBytes);
