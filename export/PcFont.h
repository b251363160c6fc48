// The PC text-mode font the PNG export draws with: 256 glyphs of 8 x 16
// dots (or fewer rows) in CP437 order, one byte a dot row (bit 7 the
// leftmost dot), read at run time from an outline font whose glyphs sit on
// a pixel grid (the IBM VGA font of the fonts-pc package, and the other
// fonts art names in its SAUCE record) and rasterised once without
// smoothing, so each dot is exactly one pixel.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int glyphWidth = 8;
constexpr int glyphHeight = 16;

// Where the fonts-pc package installs its IBM VGA 8 x 16 font.
constexpr const char* defaultPcFontPath = "/usr/share/fonts/pc/Px_IBM_VGA8.ttf";

struct FontError {
    std::string message;  // names the file and the reason
};

// Which glyph a byte is: CP437's, or ISO 8859-1's (Amiga fonts, where the
// bytes without a glyph of their own stay blank).
enum class FontCharset { cp437, latin1 };

class PcFont {
public:
    // Throws FontError when the file cannot be read, is not a font, or lacks
    // a glyph of the PC character set, or a glyph does not fit 8 dots by
    // the cell's height (the font's ascent and descent at `pixelSize`, at
    // most 16).
    static PcFont load(const std::string& path, int pixelSize = glyphHeight, FontCharset charset = FontCharset::cp437);

    // Dot row y (0 at the top) of the glyph of a CP437 byte.
    std::uint8_t dots(std::uint8_t byte, int y) const { return glyphs_[byte][y]; }
    int height() const { return height_; }

private:
    std::array<std::array<std::uint8_t, glyphHeight>, 256> glyphs_{};
    int height_ = glyphHeight;
};

// The fonts a SAUCE record names that this program draws, and the
// packages they come from.
struct NamedFont {
    std::string_view name;     // as SAUCE spells it
    std::string_view path;
    int pixelSize;
    FontCharset charset;
    std::string_view package;
};
inline constexpr NamedFont namedFonts[] = {
    {"IBM VGA", "/usr/share/fonts/pc/Px_IBM_VGA8.ttf", 16, FontCharset::cp437, "fonts-pc"},
    {"IBM VGA50", "/usr/share/fonts/pc/Px_IBM_BIOS.ttf", 8, FontCharset::cp437, "fonts-pc-extra"},
    {"IBM EGA", "/usr/share/fonts/pc/Px_IBM_EGA8.ttf", 16, FontCharset::cp437, "fonts-pc"},
    {"IBM EGA43", "/usr/share/fonts/pc/Px_IBM_BIOS.ttf", 8, FontCharset::cp437, "fonts-pc-extra"},
    // fonts-amiga holds one Topaz-like face; every Amiga name is drawn in it.
    {"Amiga Topaz 1", "/usr/share/fonts/truetype/amiga/Amiga-Regular.ttf", 16, FontCharset::latin1, "fonts-amiga"},
    {"Amiga Topaz 1+", "/usr/share/fonts/truetype/amiga/Amiga-Regular.ttf", 16, FontCharset::latin1, "fonts-amiga"},
    {"Amiga Topaz 2", "/usr/share/fonts/truetype/amiga/Amiga-Regular.ttf", 16, FontCharset::latin1, "fonts-amiga"},
    {"Amiga Topaz 2+", "/usr/share/fonts/truetype/amiga/Amiga-Regular.ttf", 16, FontCharset::latin1, "fonts-amiga"},
    {"Amiga P0T-NOoDLE", "/usr/share/fonts/truetype/amiga/Amiga-Regular.ttf", 16, FontCharset::latin1, "fonts-amiga"},
    {"Amiga MicroKnight", "/usr/share/fonts/truetype/amiga/Amiga-Regular.ttf", 16, FontCharset::latin1, "fonts-amiga"},
    {"Amiga MicroKnight+", "/usr/share/fonts/truetype/amiga/Amiga-Regular.ttf", 16, FontCharset::latin1, "fonts-amiga"},
    {"Amiga mOsOul", "/usr/share/fonts/truetype/amiga/Amiga-Regular.ttf", 16, FontCharset::latin1, "fonts-amiga"},
};
// The font of a name, in any letter case; nothing for one not in the table.
const NamedFont* namedFont(std::string_view name);
