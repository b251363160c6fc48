// A page as a PNG image of the VGA text screen: each cell 8 x 16 pixels
// (9 x 16 in nine-dot mode, where the line-drawing glyphs C0-DF repeat their
// eighth column into the ninth as VGA text mode does and the others leave it
// in the background), the exact VGA palette (and the exact colours of cells
// that have them), blinking cells in their visible phase (with iCE colours,
// on their bright background). 25 rows make 640 x 400 pixels. Pixels count
// from the top-left.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "export/Page.h"
#include "export/PcFont.h"
#include "export/VgaPalette.h"

struct PngError {
    std::string message;
};

int cellWidth(bool nineDot);

// The PNG file's bytes: a 4-bit image in the VGA palette, or for a page
// with exact colours the image a piece of art of its cells makes (palette
// or RGB as its colours need); throws PngError when the image library fails.
std::string exportPng(const Page& page, const PcFont& font, bool nineDot);

// The palette index (PC colour) of every pixel, row by row, exact colours
// taken as their nearest (the attributes), for tests, thumbnails and the
// PNG of a page without exact colours.
void drawPixelRow(const Page& page, const PcFont& font, bool nineDot, int y, std::uint8_t* colours);

// Draws pixel row y (from 0) into `row`: two pixels a byte, the left one in
// the high nibble, each a PC colour.
using PngRowDrawer = std::function<void(int y, std::uint8_t* row)>;

// A 4-bit image in the VGA palette, each row drawn as libpng takes it, so a
// tall image is never held unpacked; throws PngError with libpng's reason.
std::string writeVgaPng(int width, int height, const PngRowDrawer& drawRow);
// The same with a palette of `colours` colours (up to 16: 4 bits a pixel,
// two a byte; up to 256: a byte a pixel), or without one (nullptr): 8-bit
// RGB, three bytes a pixel.
std::string writePng(int width, int height, const Rgb* palette, int colours, const PngRowDrawer& drawRow);
