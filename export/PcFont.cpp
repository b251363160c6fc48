// Rasterising the PC font with FreeType. The font's pixel size is its cell
// height; the baseline lies the font's ascent below the cell's top row.
#include "export/PcFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <memory>

#include "screen/Cp437.h"

namespace {

// The two closers free the FreeType handles whichever way load leaves, by return or by throw. load
// declares the library's pointer before the face's, so the face closes first; FT_Done_FreeType
// destroys any faces still open, and the reverse order would close the face twice.
struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

std::string codePointName(char32_t cp) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
    return text;
}

// Renders a glyph one bit a dot. An outline whose every point lies on the
// pixel grid is drawn as it is, since its hints could only keep it there;
// running them is most of the time a font takes to load. Any other
// outline is drawn hinted.
bool loadGlyphDots(FT_Face face, FT_UInt index) {
    constexpr FT_Int32 mono = FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO;
    // A failed unhinted load, or a glyph that is not an outline, falls through to the hinted load
    // below.
    if (FT_Load_Glyph(face, index, mono | FT_LOAD_NO_HINTING) == 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        const FT_Outline& outline = face->glyph->outline;
        bool onGrid = true;
        // Points are in 64ths of a pixel, so the low six bits are the fraction: 128 is exactly 2
        // pixels, 100 is 1 and 36/64. The loop stops at the first point off the grid.
        for (int i = 0; i < outline.n_points && onGrid; ++i)
            onGrid = (outline.points[i].x & 63) == 0 && (outline.points[i].y & 63) == 0;
        if (onGrid) return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0;
    }
    return FT_Load_Glyph(face, index, FT_LOAD_RENDER | mono) == 0;
}

}  // namespace

const NamedFont* namedFont(std::string_view name) {
    // Folds ASCII letters only, whatever the locale.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const NamedFont& font : namedFonts) {
        // Equal lengths let the loop below index both names with one counter.
        if (font.name.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) same = lower(font.name[i]) == lower(name[i]);
        if (same) return &font;
    }
    return nullptr;
}

PcFont PcFont::load(const std::string& path, int pixelSize, FontCharset charset) {
    auto fail = [&path](const std::string& reason) { return FontError{"the PC font " + path + ": " + reason}; };
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) throw fail("the font library cannot start");
    std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(rawLibrary);
    // Opening the file first tells an unreadable file from one that FreeType rejects, so each gets
    // its own message.
    if (std::FILE* probe = std::fopen(path.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        throw fail("cannot be read (the fonts-pc package installs it)");
    }
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), path.c_str(), 0, &rawFace) != 0) throw fail("is not a font file");
    std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0)
        throw fail("cannot be drawn " + std::to_string(pixelSize) + " pixels high");
    int ascent = static_cast<int>(face->size->metrics.ascender >> 6);

    PcFont font;
    // The descender is negative below the baseline, so subtracting adds: ascent 12 and descender
    // -4 give 16. The cap keeps every row inside the glyph array.
    font.height_ = std::min(glyphHeight, ascent - static_cast<int>(face->size->metrics.descender >> 6));
    for (int byte = 0; byte < 256; ++byte) {
        bool latin1 = charset == FontCharset::latin1;
        // Skipped bytes keep the zeroed rows the font started with, so they draw as blanks.
        if (latin1 ? (byte < 0x21 || (byte >= 0x7F && byte <= 0xA0)) : cp437IsBlank(static_cast<std::uint8_t>(byte))) continue;
        char32_t cp = latin1 ? static_cast<char32_t>(byte) : cp437CodePoint(static_cast<std::uint8_t>(byte));
        FT_UInt index = FT_Get_Char_Index(face.get(), cp);
        // A missing Latin-1 glyph stays blank, while a missing CP437 one fails the whole load.
        if (index == 0 && latin1) continue;
        if (index == 0) throw fail("has no glyph for " + codePointName(cp));
        if (!loadGlyphDots(face.get(), index)) throw fail("cannot draw the glyph for " + codePointName(cp));
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        for (unsigned y = 0; y < bitmap.rows; ++y) {
            // bitmap_top counts rows up from the baseline: with ascent 12 and top 10, the bitmap
            // starts at cell row 2.
            int cellY = ascent - slot->bitmap_top + static_cast<int>(y);
            const unsigned char* line = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
            for (unsigned x = 0; x < bitmap.width; ++x) {
                // The leftmost dot is the high bit: x = 10 tests 0x20 in byte 1.
                if ((line[x / 8] & (0x80 >> (x % 8))) == 0) continue;
                int cellX = slot->bitmap_left + static_cast<int>(x);
                // Only set dots are checked, so a bitmap's empty margin may lie outside the cell.
                if (cellY < 0 || cellY >= font.height_ || cellX < 0 || cellX >= glyphWidth) {
                    throw fail("the glyph for " + codePointName(cp) + " does not fit 8 x " + std::to_string(font.height_) + " dots");
                }
                font.glyphs_[byte][cellY] |= static_cast<std::uint8_t>(0x80 >> cellX);
            }
        }
    }
    return font;
}
