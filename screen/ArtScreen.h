// Art the viewer shows at its own width instead of through the 80-column
// text screen: a grid of cells, each a CP437 glyph with its exact colours
// and the nearest of the PC's 16 and of xterm's 256, and the frames of it
// that a terminal shows in place of the text screen. Rows and columns count
// from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/Rgb.h"

struct ArtScreenCell {
    std::uint8_t glyph = ' ';
    // For a terminal without 24-bit colour: the nearest PC colours (a
    // background 8-15 is a bright one) and blink.
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    bool blinks = false;
    Rgb foregroundRgb = vgaPalette[7];
    Rgb backgroundRgb = vgaPalette[0];
    // For a terminal of xterm's 256 colours: the nearest of them to colours
    // that are not the PC colours above.
    std::uint8_t foreground256 = 0;
    std::uint8_t background256 = 0;
    bool operator==(const ArtScreenCell&) const = default;
};

struct ArtGrid {
    int width = 0;
    int height = 0;
    std::vector<ArtScreenCell> cells;  // row-major
    ArtGrid() = default;
    ArtGrid(int columns, int rows)
        : width(columns), height(rows), cells(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {}
    const ArtScreenCell& at(int row, int column) const {
        return cells[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column - 1)];
    }
    ArtScreenCell& at(int row, int column) {
        return cells[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column - 1)];
    }
};

// The rows and columns of the terminal a frame of art is made for.
struct FrameSize {
    int rows = 0;
    int columns = 0;
};

// What the terminal shows in place of the text screen while art is shown:
// the frame for a terminal of the given size, asked again after each
// resize, so that a resized terminal gets a frame of its own size at once.
class ArtFrames {
public:
    virtual ~ArtFrames() = default;
    virtual const ArtGrid& frameFor(FrameSize size) = 0;
};

// A piece of art as the viewer shows it, with the texts of its SAUCE
// record (CP437, empty where the record has none).
struct ShownArt {
    ArtGrid grid;
    std::string title, author, group;
};
