// The PC text-mode font the PNG export draws with: 256 glyphs of 8 x 16
// dots in CP437 order, one byte a dot row (bit 7 the leftmost dot), read at
// run time from an outline font whose glyphs sit on a 16-pixel grid (the
// IBM VGA font of the fonts-pc package) and rasterised once without
// smoothing, so each dot is exactly one pixel.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int glyphWidth = 8;
constexpr int glyphHeight = 16;

// Where the fonts-pc package installs its IBM VGA 8 x 16 font.
constexpr const char* defaultPcFontPath = "/usr/share/fonts/pc/Px_IBM_VGA8.ttf";

struct FontError {
    std::string message;  // names the file and the reason
};

class PcFont {
public:
    // Throws FontError when the file cannot be read, is not a font, or lacks
    // a glyph of the PC character set, or a glyph does not fit 8 x 16.
    static PcFont load(const std::string& path);

    // Dot row y (0 at the top) of the glyph of a CP437 byte.
    std::uint8_t dots(std::uint8_t byte, int y) const { return glyphs_[byte][y]; }

private:
    std::array<std::array<std::uint8_t, glyphHeight>, 256> glyphs_{};
};
