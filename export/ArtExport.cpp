// Writing art whole. The PNG is drawn a pixel row at a time, each row of
// the cells' colour numbers (palette image) or RGB bytes.
#include "export/ArtExport.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <vector>

#include "export/AnsiExport.h"
#include "export/HtmlExport.h"
#include "export/PngExport.h"
#include "screen/Cp437.h"

namespace {

int foregroundIndex(const art::ArtImage& image, const art::ArtCell& cell) { return cell.attr & (image.manyGlyphs ? 7 : 15); }
int backgroundIndex(const art::ArtImage& image, const art::ArtCell& cell) {
    return ((cell.attr >> 4) & 7) | (image.iceColours && (cell.attr & 0x80) ? 8 : 0);
}

struct GlyphSource {
    const art::ArtImage& image;
    const PcFont* font;
    std::uint8_t dots(std::uint16_t glyph, int y) const {
        if (image.font) return glyph < image.font->glyphs ? image.font->dots(glyph, y) : 0;
        return font ? font->dots(static_cast<std::uint8_t>(glyph), y) : 0;
    }
};

bool stretched(const art::ArtImage& image, const ArtDrawing& drawing) { return drawing.aspect && !image.squarePixels; }

}  // namespace

int artCellWidth(const art::ArtImage& image, const ArtDrawing& drawing) {
    return drawing.letterSpacing.value_or(image.letterSpacing) == 9 ? 9 : 8;
}

int artCellHeight(const art::ArtImage& image, const ArtDrawing& drawing) {
    if (image.font) return image.font->height;
    return drawing.font ? drawing.font->height() : glyphHeight;
}

namespace {

// For each row of a glyph's 8 dots, 0xFF in the bytes of the dots that are
// set, the leftmost dot first in memory.
constexpr std::uint64_t everyByte = 0x0101010101010101u;
constexpr std::array<std::uint64_t, 256> dotMasks = [] {
    static_assert(std::endian::native == std::endian::little);
    std::array<std::uint64_t, 256> masks{};
    for (unsigned dots = 0; dots < 256; ++dots)
        for (unsigned k = 0; k < 8; ++k)
            if (dots & (0x80u >> k)) masks[dots] |= std::uint64_t{0xFF} << (8 * k);
    return masks;
}();

// The same at four bits a dot: 0xF in the nibbles of the dots that are
// set, two dots a byte, the left one in the high nibble.
constexpr std::uint32_t everyNibble = 0x11111111u;
constexpr std::array<std::uint32_t, 256> nibbleMasks = [] {
    std::array<std::uint32_t, 256> masks{};
    for (unsigned dots = 0; dots < 256; ++dots)
        for (unsigned k = 0; k < 8; ++k)
            if (dots & (0x80u >> k)) masks[dots] |= std::uint32_t{0xF} << (8 * (k / 2) + (k % 2 ? 0 : 4));
    return masks;
}();

// The colours of the image as a palette and each cell's two entries in it:
// the art's 16 when every colour shown is one of them (exact colours or
// not: the same image, byte for byte), else every colour shown when they
// are 256 or fewer; nothing (RGB) when they are more.
struct CellColours {
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> foreground, background;  // by cell
};

// The entry of each colour shown, in the order they are met: open
// addressing on the packed colour (never 0), twice as many slots as the
// 256 entries a palette image can have.
class ColourTable {
public:
    // The colour's entry, added when new; -1 once 256 are taken.
    int entry(std::uint32_t key, std::vector<Rgb>& palette) {
        for (std::uint32_t slot = (key * 0x9E3779B1u) >> 23;; slot = (slot + 1) & (slots - 1)) {
            if (keys_[slot] == key) return entries_[slot];
            if (keys_[slot] != 0) continue;
            if (palette.size() == 256) return -1;
            keys_[slot] = key;
            entries_[slot] = static_cast<std::uint8_t>(palette.size());
            palette.push_back(unpackRgb(key));
            return entries_[slot];
        }
    }

private:
    static constexpr std::uint32_t slots = 512;
    std::array<std::uint32_t, slots> keys_{};
    std::array<std::uint8_t, slots> entries_{};
};

// The entry of the art's palette a cell's colour is: its attribute's own
// where that is the colour, else the first that is; -1 for none.
int paletteEntry(const art::ArtImage& image, Rgb colour, int own) {
    if (image.palette[static_cast<std::size_t>(own)] == colour) return own;
    for (std::size_t k = 0; k < image.palette.size(); ++k)
        if (image.palette[k] == colour) return static_cast<int>(k);
    return -1;
}

bool inArtPalette(const art::ArtImage& image, CellColours& colours) {
    for (std::size_t i = 0; i < image.cells.size(); ++i) {
        const art::ArtCell& cell = image.cells[i];
        int f = foregroundIndex(image, cell), b = backgroundIndex(image, cell);
        if (cell.rgb.foreground && (f = paletteEntry(image, unpackRgb(cell.rgb.foreground), f)) < 0) return false;
        if (cell.rgb.background && (b = paletteEntry(image, unpackRgb(cell.rgb.background), b)) < 0) return false;
        colours.foreground[i] = static_cast<std::uint8_t>(f);
        colours.background[i] = static_cast<std::uint8_t>(b);
    }
    colours.palette.assign(image.palette.begin(), image.palette.end());
    return true;
}

std::optional<CellColours> cellColours(const art::ArtImage& image) {
    CellColours colours;
    colours.foreground.resize(image.cells.size());
    colours.background.resize(image.cells.size());
    if (inArtPalette(image, colours)) return colours;
    colours.palette.clear();
    ColourTable table;
    // Neighbouring cells mostly share their colours: the last two found
    // are looked at before the table.
    std::uint32_t recent[2] = {0, 0};
    int recentEntry[2] = {0, 0};
    // A colour by its packed form: the cell's exact one, else its palette's.
    auto entry = [&](std::uint32_t exact, int paletteIndex) -> int {
        std::uint32_t key = exact ? exact : packRgb(image.palette[static_cast<std::size_t>(paletteIndex)]);
        for (int k = 0; k < 2; ++k)
            if (recent[k] == key) return recentEntry[k];
        int found = table.entry(key, colours.palette);
        recent[1] = recent[0], recentEntry[1] = recentEntry[0];
        recent[0] = key, recentEntry[0] = found;
        return found;
    };
    for (std::size_t i = 0; i < image.cells.size(); ++i) {
        const art::ArtCell& cell = image.cells[i];
        int f = entry(cell.rgb.foreground, foregroundIndex(image, cell)), b = entry(cell.rgb.background, backgroundIndex(image, cell));
        if (f < 0 || b < 0) return std::nullopt;
        colours.foreground[i] = static_cast<std::uint8_t>(f);
        colours.background[i] = static_cast<std::uint8_t>(b);
    }
    return colours;
}

}  // namespace

std::string exportArtPng(const art::ArtImage& image, const ArtDrawing& drawing) {
    const int cellWidth = artCellWidth(image, drawing), cellHeight = artCellHeight(image, drawing);
    const int scale = std::clamp(drawing.scale, 1, 8);
    const int dotRows = std::max(image.height, 1) * cellHeight;
    const int shownRows = stretched(image, drawing) ? (dotRows * 135 + 50) / 100 : dotRows;
    const int dotColumns = image.width * cellWidth;
    const std::optional<CellColours> colours = cellColours(image);
    const bool fourBit = colours && colours->palette.size() <= 16;
    GlyphSource glyphs{image, drawing.font};
    // One dot row of the cells, as palette entries or as RGB.
    std::vector<std::uint8_t> indexes(colours ? static_cast<std::size_t>(dotColumns) : 0);
    std::vector<Rgb> rgb(colours ? 0 : static_cast<std::size_t>(dotColumns));
    int drawnRow = -1;
    auto drawDotRow = [&](int dotRow) {
        if (dotRow == drawnRow) return;
        drawnRow = dotRow;
        int row = dotRow / cellHeight + 1, y = dotRow % cellHeight;
        std::size_t x = 0;
        for (int c = 1; c <= image.width; ++c) {
            if (row > image.height) {
                for (int k = 0; k < cellWidth; ++k, ++x) colours ? void(indexes[x] = 0) : void(rgb[x] = image.palette[0]);
                continue;
            }
            std::size_t i = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(c - 1);
            const art::ArtCell& cell = image.cells[i];
            std::uint8_t dots = glyphs.dots(cell.glyph, y);
            bool ninth = cellWidth == 9 && (cell.glyph & 0xFF) >= 0xC0 && (cell.glyph & 0xFF) <= 0xDF && (dots & 1);
            if (colours) {
                std::uint8_t fg = colours->foreground[i], bg = colours->background[i];
                for (int k = 0; k < 8; ++k) indexes[x++] = (dots & (0x80 >> k)) ? fg : bg;
                if (cellWidth == 9) indexes[x++] = ninth ? fg : bg;
            } else {
                Rgb fg = image.foreground(cell), bg = image.background(cell);
                for (int k = 0; k < 8; ++k) rgb[x++] = (dots & (0x80 >> k)) ? fg : bg;
                if (cellWidth == 9) rgb[x++] = ninth ? fg : bg;
            }
        }
    };
    // The usual case straight into the packed row: 8 dots a cell, its four
    // bytes made in one step from its dots' mask.
    const bool packed = fourBit && scale == 1 && cellWidth == 8;
    auto packRow = [&](int dotRow, std::uint8_t* out) {
        int row = dotRow / cellHeight + 1, y = dotRow % cellHeight;
        if (row > image.height) return void(std::fill(out, out + 4 * image.width, std::uint8_t{0}));
        std::size_t first = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(image.width);
        for (std::size_t i = first; i < first + static_cast<std::size_t>(image.width); ++i, out += 4) {
            std::uint32_t mask = nibbleMasks[glyphs.dots(image.cells[i].glyph, y)];
            std::uint32_t cell = (everyNibble * colours->foreground[i] & mask) | (everyNibble * colours->background[i] & ~mask);
            std::memcpy(out, &cell, 4);
        }
    };
    // Up to 256 entries, 8 dots a cell: each cell's byte a dot made in one
    // step from its dots' mask.
    const bool bytewise = colours && !fourBit && scale == 1 && cellWidth == 8;
    auto byteRow = [&](int dotRow, std::uint8_t* out) {
        int row = dotRow / cellHeight + 1, y = dotRow % cellHeight;
        if (row > image.height) return void(std::fill(out, out + 8 * image.width, std::uint8_t{0}));
        std::size_t first = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(image.width);
        for (std::size_t i = first; i < first + static_cast<std::size_t>(image.width); ++i, out += 8) {
            std::uint64_t mask = dotMasks[glyphs.dots(image.cells[i].glyph, y)];
            std::uint64_t cell = (everyByte * colours->foreground[i] & mask) | (everyByte * colours->background[i] & ~mask);
            std::memcpy(out, &cell, 8);
        }
    };
    PngRowDrawer draw = [&](int y, std::uint8_t* out) {
        int shown = y / scale;
        if (packed) return packRow(shownRows == dotRows ? shown : shown * dotRows / shownRows, out);
        if (bytewise) return byteRow(shownRows == dotRows ? shown : shown * dotRows / shownRows, out);
        drawDotRow(shownRows == dotRows ? shown : shown * dotRows / shownRows);
        if (!colours) {
            for (const Rgb& c : rgb)
                for (int k = 0; k < scale; ++k) *out++ = c.r, *out++ = c.g, *out++ = c.b;
            return;
        }
        if (!fourBit) {
            for (std::uint8_t index : indexes)
                for (int k = 0; k < scale; ++k) *out++ = index;
            return;
        }
        // Two pixels a byte, the left one in the high nibble.
        if (scale == 1) {
            std::size_t n = indexes.size();
            for (std::size_t x = 0; x + 1 < n; x += 2) *out++ = static_cast<std::uint8_t>(indexes[x] << 4 | indexes[x + 1]);
            if (n % 2) *out = static_cast<std::uint8_t>(indexes[n - 1] << 4);
            return;
        }
        std::size_t pixel = 0;
        std::uint8_t pending = 0;
        for (std::uint8_t index : indexes)
            for (int k = 0; k < scale; ++k, ++pixel) {
                if (pixel % 2 == 0) {
                    pending = static_cast<std::uint8_t>(index << 4);
                } else {
                    *out++ = static_cast<std::uint8_t>(pending | index);
                }
            }
        if (pixel % 2) *out = pending;
    };
    return writePng(dotColumns * scale, shownRows * scale, colours ? colours->palette.data() : nullptr,
                    colours ? static_cast<int>(colours->palette.size()) : 0, draw);
}

namespace {
std::string hex(const Rgb& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// The colours a cell shows in 16 VGA colours: its own nearest ones.
ShownColours nearestShown(const art::ArtImage& image, const art::ArtCell& cell) {
    return {nearestVga(image.foreground(cell)), nearestVga(image.background(cell), image.iceColours ? 16 : 8),
            image.blinks(cell)};
}

std::string trueColours(const art::ArtImage& image, const art::ArtCell& cell) {
    Rgb f = image.foreground(cell), b = image.background(cell);
    return "\x1b[0" + std::string(image.blinks(cell) ? ";5" : "") + ";38;2;" + std::to_string(f.r) + ";" +
           std::to_string(f.g) + ";" + std::to_string(f.b) + ";48;2;" + std::to_string(b.r) + ";" + std::to_string(b.g) +
           ";" + std::to_string(b.b) + "m";
}

bool blankGlyph(const art::ArtCell& cell) { return cp437IsBlank(static_cast<std::uint8_t>(cell.glyph)); }

// Cells up to the last one a reset row would not show the same.
int shownWidth(const art::ArtImage& image, int row, int columns) {
    for (int c = columns; c >= 1; --c) {
        const art::ArtCell& cell = image.at(row, c);
        if (!blankGlyph(cell) || image.background(cell) != vgaPalette[0]) return c;
    }
    return 0;
}

std::string ansiRows(const art::ArtImage& image, GlyphEncoding glyphs, bool trueColour, int columns, bool positioned) {
    std::string out;
    for (int r = 1; r <= image.height; ++r) {
        int width = shownWidth(image, r, columns);
        if (positioned) {
            if (width == 0) continue;
            out += "\x1b[" + std::to_string(r) + ";1H";
        }
        std::string current;
        for (int c = 1; c <= width; ++c) {
            const art::ArtCell& cell = image.at(r, c);
            std::string sgr = trueColour ? trueColours(image, cell) : ansiColours(nearestShown(image, cell));
            if (sgr != current) out += sgr, current = sgr;
            appendGlyph(out, static_cast<std::uint8_t>(cell.glyph), glyphs);
        }
        if (!current.empty()) out += "\x1b[0m";
        if (!positioned) out += "\r\n";
    }
    return out;
}
}  // namespace

std::string exportArtHtml(const art::ArtImage& image, std::string_view title) {
    std::string body = "<div class=\"s\">\n";
    for (int r = 1; r <= image.height; ++r) {
        body += "<div>";
        for (int c = 1; c <= image.width;) {
            const art::ArtCell& first = image.at(r, c);
            Rgb fg = image.foreground(first), bg = image.background(first);
            bool blinks = image.blinks(first);
            std::string text;
            for (; c <= image.width; ++c) {
                const art::ArtCell& cell = image.at(r, c);
                if (image.foreground(cell) != fg || image.background(cell) != bg || image.blinks(cell) != blinks) break;
                text += cp437Glyph(static_cast<std::uint8_t>(cell.glyph));
            }
            body += "<span" + std::string(blinks ? " class=\"k\"" : "") + " style=\"color:" + hex(fg) +
                    ";background:" + hex(bg) + "\">" + escapeHtml(text) + "</span>";
        }
        body += "</div>\n";
    }
    body += "</div>";
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
           "<title>" + escapeHtml(title) + "</title>\n<style>" + htmlScreenStyle() + "</style></head>\n<body>" + body +
           "</body></html>\n";
}

std::string exportArtText(const art::ArtImage& image, GlyphEncoding glyphs) {
    std::string out;
    for (int r = 1; r <= image.height; ++r) {
        int width = 0;
        for (int c = 1; c <= image.width; ++c)
            if (!blankGlyph(image.at(r, c))) width = c;
        for (int c = 1; c <= width; ++c) appendGlyph(out, static_cast<std::uint8_t>(image.at(r, c).glyph), glyphs);
        out += '\n';
    }
    return out;
}

std::string exportArtAnsi(const art::ArtImage& image, GlyphEncoding glyphs, bool trueColour) {
    return ansiRows(image, glyphs, trueColour, image.width, false);
}

std::string artScreenAnsi(const art::ArtImage& image) {
    return ansiRows(image, GlyphEncoding::cp437, false, std::min(image.width, screenColumns), true);
}
