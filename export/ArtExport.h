// A piece of art (an ArtImage of the art loader) written whole, at its own
// width: as PNG in its own palette, font, letter spacing and exact colours;
// as HTML with its colours exact; and as plain text or ANSI, in the nearest
// of the 16 VGA colours unless 24-bit colour is asked for. Pixels count from
// the top-left; rows and columns of cells from 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "art/ArtImage.h"
#include "export/GlyphEncoding.h"
#include "export/PcFont.h"

struct ArtDrawing {
    const PcFont* font = nullptr;       // for art without a font of its own
    std::optional<int> letterSpacing;   // 8 or 9 dots instead of what the art asks for
    bool aspect = false;                // art drawn for a CRT (SAUCE) stretched 35% taller, as it showed there
    int scale = 1;                      // each dot N x N pixels
};

// Dots a cell is wide and high, before scaling and stretching.
int artCellWidth(const art::ArtImage& image, const ArtDrawing& drawing);
int artCellHeight(const art::ArtImage& image, const ArtDrawing& drawing);

// A palette image of 4 bits a pixel in the art's palette when every colour
// shown is one of it (exact colours or not), else in the colours shown: 4
// bits a pixel for up to 16, 8 for up to 256; 8-bit RGB for more. Throws
// PngError when the image library fails.
std::string exportArtPng(const art::ArtImage& image, const ArtDrawing& drawing);

std::string exportArtHtml(const art::ArtImage& image, std::string_view title);
std::string exportArtText(const art::ArtImage& image, GlyphEncoding glyphs);
// Rows of SGR sequences, glyphs and CR LF; trueColour writes each colour
// as 24-bit RGB (38;2 and 48;2).
std::string exportArtAnsi(const art::ArtImage& image, GlyphEncoding glyphs, bool trueColour);

// The art for an 80-column ANSI.SYS screen: rows cut at 80 columns, each
// put in place by its position, CP437 bytes, the nearest VGA colours.
std::string artScreenAnsi(const art::ArtImage& image);
