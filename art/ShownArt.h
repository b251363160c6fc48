// A piece of art as the viewer shows it at its own width: each cell's glyph
// (the lower 256 of a 512-glyph font), its exact colours, the nearest PC
// colours and, for colours other than those, the nearest of xterm's 256; and
// the SAUCE texts for the status row.
#pragma once

#include "art/ArtImage.h"
#include "screen/ArtScreen.h"

namespace art {

ShownArt shownArtOf(const ArtImage& image);

}  // namespace art
