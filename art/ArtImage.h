// A piece of art as its format holds it: a grid of cells `width` columns by
// `height` rows (row-major, rows and columns from 1), each a glyph of up to
// 512, a PC attribute and, where the art gives one, an exact RGB colour; the
// palette of the 16 PC colours, the file's own font if it has one, and what
// its SAUCE record says of how it is to be drawn.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screen/Rgb.h"

namespace art {

enum class ArtFormat : std::uint8_t { ansi, bin, xbin, adf, idf, tnd };

struct ArtCell {
    std::uint16_t glyph = ' ';  // 0..511
    std::uint8_t attr = 0x07;   // bits 0-3 foreground, 4-6 background, 7 blink or bright background
    CellRgb rgb;                // exact colours, over the attribute's
    bool operator==(const ArtCell&) const = default;
};

// Glyphs of `height` dot rows (1..32), one byte a row, bit 7 the leftmost dot.
struct ArtFont {
    int height = 16;
    int glyphs = 256;  // 256 or 512
    std::vector<std::uint8_t> rows;  // glyphs * height bytes
    std::uint8_t dots(int glyph, int y) const {
        return rows[static_cast<std::size_t>(glyph) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y)];
    }
    bool operator==(const ArtFont&) const = default;
};

// The texts of the SAUCE record, copied.
struct ArtInfo {
    std::string title, author, group, date, fontName;
    std::uint32_t fileSize = 0;
    std::vector<std::string> comments;
    bool operator==(const ArtInfo&) const = default;
};

struct ArtImage {
    ArtFormat format = ArtFormat::ansi;
    int width = 80;
    int height = 0;
    std::vector<ArtCell> cells;
    std::array<Rgb, 16> palette = vgaPalette;
    std::optional<ArtFont> font;     // the file's own
    bool iceColours = false;         // bit 7 of an attribute: bright background instead of blink
    bool manyGlyphs = false;         // 512 glyphs: bit 3 of an attribute picks the upper 256, not bright
    int letterSpacing = 8;           // dots a cell is wide: 8 or 9
    bool squarePixels = true;        // false: drawn for a 4:3 CRT, taller than wide
    std::optional<ArtInfo> sauce;

    const ArtCell& at(int row, int column) const {
        return cells[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column - 1)];
    }
    ArtCell& at(int row, int column) {
        return cells[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column - 1)];
    }
    void resize(int rows) {
        height = rows;
        cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(width));
    }
    // The colours a cell shows: its exact ones, else the palette's, with
    // the attribute's bit 7 a bright background where iceColours says so.
    Rgb foreground(const ArtCell& cell) const {
        return cell.rgb.foreground ? unpackRgb(cell.rgb.foreground) : palette[cell.attr & (manyGlyphs ? 7 : 15)];
    }
    Rgb background(const ArtCell& cell) const {
        if (cell.rgb.background) return unpackRgb(cell.rgb.background);
        return palette[((cell.attr >> 4) & 7) | (iceColours && (cell.attr & 0x80) ? 8 : 0)];
    }
    bool blinks(const ArtCell& cell) const { return !iceColours && (cell.attr & 0x80); }
};

struct ArtError {
    std::string message;  // the reason, without the file's name
};

}  // namespace art
