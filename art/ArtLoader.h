// The one loader of art: ANSI art and the binary formats (BIN, XBin, ADF,
// IDF, TND) read into an ArtImage, with what their SAUCE record says. The
// viewer, the exports, the check and the gallery all read art through it.
#pragma once

#include <optional>
#include <string_view>

#include "art/ArtImage.h"

namespace art {

// The art format of a file from its extension (.ANS, .ICE, .BIN, .XB,
// .ADF, .IDF, .TND; .ASC with a SAUCE record) or its first bytes (XBin and
// TundraDraw), if it is art.
std::optional<ArtFormat> artFormatOf(std::string_view fileName, std::string_view bytes);
// Formats whose bytes are not text.
constexpr bool isBinaryArt(ArtFormat format) { return format != ArtFormat::ansi; }
std::string_view artFormatName(ArtFormat format);

// The image of the bytes. `columns`, when not 0, is the width asked for
// (for ANSI, BIN and TND; the others keep their own). Throws ArtError when
// the bytes are too short for their format's header or describe more than
// an image can hold.
ArtImage loadArt(std::string_view bytes, ArtFormat format, int columns = 0);

// Art is at most this many columns wide, and cells all told.
inline constexpr int maxArtWidth = 1024;
inline constexpr std::size_t maxArtCells = 1000000 / 16 * 80;

}  // namespace art
