// XBin written out: "XBIN" and Ctrl-Z, the width and height (16-bit), the
// font height, the flags (bit 0 palette, 1 font, 2 compression, 3
// non-blink, 4 512 glyphs), the palette (48 bytes of 6-bit channels) and
// the font when they are not the defaults, then the cells, compressed a
// row at a time when asked, and a SAUCE record with the art's texts.
#pragma once

#include <string>

#include "art/ArtImage.h"

namespace art {

// Cells with exact colours are written in their attribute's nearest colours.
std::string writeXbin(const ArtImage& image, bool compress = true);

}  // namespace art
