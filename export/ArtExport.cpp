// Writing art whole. The PNG is drawn a pixel row at a time, each row of
// the cells' colour numbers (palette image) or RGB bytes.
#include "export/ArtExport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "export/AnsiExport.h"
#include "export/HtmlExport.h"
#include "export/PngExport.h"
#include "screen/Cp437.h"

namespace {

bool anyExactColour(const art::ArtImage& image) {
    for (const art::ArtCell& cell : image.cells)
        if (cell.rgb != CellRgb{}) return true;
    return false;
}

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

std::string exportArtPng(const art::ArtImage& image, const ArtDrawing& drawing) {
    const int cellWidth = artCellWidth(image, drawing), cellHeight = artCellHeight(image, drawing);
    const int scale = std::clamp(drawing.scale, 1, 8);
    const int dotRows = std::max(image.height, 1) * cellHeight;
    const int shownRows = stretched(image, drawing) ? (dotRows * 135 + 50) / 100 : dotRows;
    const int dotColumns = image.width * cellWidth;
    const bool exact = anyExactColour(image);
    GlyphSource glyphs{image, drawing.font};
    // One dot row of the cells, as colour numbers or as RGB.
    std::vector<std::uint8_t> indexes(static_cast<std::size_t>(dotColumns));
    std::vector<Rgb> colours(exact ? static_cast<std::size_t>(dotColumns) : 0);
    int drawnRow = -1;
    auto drawDotRow = [&](int dotRow) {
        if (dotRow == drawnRow) return;
        drawnRow = dotRow;
        int row = dotRow / cellHeight + 1, y = dotRow % cellHeight;
        std::size_t x = 0;
        for (int c = 1; c <= image.width; ++c) {
            if (row > image.height) {
                for (int k = 0; k < cellWidth; ++k, ++x) exact ? void(colours[x] = image.palette[0]) : void(indexes[x] = 0);
                continue;
            }
            const art::ArtCell& cell = image.at(row, c);
            std::uint8_t dots = glyphs.dots(cell.glyph, y);
            bool ninth = cellWidth == 9 && (cell.glyph & 0xFF) >= 0xC0 && (cell.glyph & 0xFF) <= 0xDF && (dots & 1);
            if (exact) {
                Rgb fg = image.foreground(cell), bg = image.background(cell);
                for (int k = 0; k < 8; ++k) colours[x++] = (dots & (0x80 >> k)) ? fg : bg;
                if (cellWidth == 9) colours[x++] = ninth ? fg : bg;
            } else {
                auto fg = static_cast<std::uint8_t>(foregroundIndex(image, cell)), bg = static_cast<std::uint8_t>(backgroundIndex(image, cell));
                for (int k = 0; k < 8; ++k) indexes[x++] = (dots & (0x80 >> k)) ? fg : bg;
                if (cellWidth == 9) indexes[x++] = ninth ? fg : bg;
            }
        }
    };
    PngRowDrawer draw = [&](int y, std::uint8_t* out) {
        int shown = y / scale;
        drawDotRow(shownRows == dotRows ? shown : shown * dotRows / shownRows);
        if (exact) {
            for (const Rgb& c : colours)
                for (int k = 0; k < scale; ++k) *out++ = c.r, *out++ = c.g, *out++ = c.b;
            return;
        }
        // Two pixels a byte, the left one in the high nibble.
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
    return writePng(dotColumns * scale, shownRows * scale, exact ? nullptr : image.palette.data(), draw);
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
