// What the export tests draw and read back: a sample screen that holds every
// colour, blinking cells, line drawing, blocks and shades, the PC's special
// glyphs and text that HTML must escape; and images decoded to RGB pixels
// with their cells read back (background colour and the dots of the glyph).
// Rows and columns count from 1, pixels from 0 at the top-left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/Page.h"
#include "export/PcFont.h"
#include "export/VgaPalette.h"
#include "tests/terminal/VirtualTerminal.h"

TextScreen sampleScreen();
Page samplePage();

// The font every image test draws with; loaded once.
const PcFont& testFont();

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Decodes PNG bytes of any colour type into 8-bit RGB; fails the test and
// gives an empty image when they are not a PNG.
RgbImage decodePng(const std::string& bytes);
std::string readFile(const std::string& path);
// The names in a directory, sorted.
std::vector<std::string> entries(const std::string& dir);
// Code points of UTF-8 text (well-formed; no checks beyond that).
std::u32string decodeUtf8(const std::string& utf8);

// One cell of an image as the screen shows it: the colour most of its
// pixels have, and which of its pixels differ from that colour.
struct CellLook {
    Rgb background{};
    std::vector<bool> ink;
    bool operator==(const CellLook&) const = default;
};
CellLook cellLook(const RgbImage& image, int row, int column, int cellWidth = 8, int cellHeight = 16);

// How much of a cell two images must share.
enum class Compare { nothing, background, everything };

// The cells where two images differ, one a line ("row 3 column 7: ..."),
// up to `limit`; `compare(row, column)` says what to compare of each.
template <typename HowMuch>
std::string cellDifferences(const RgbImage& a, const RgbImage& b, int rows, HowMuch compare, int cellWidth = 8,
                            int limit = 8) {
    std::string report;
    int found = 0;
    for (int r = 1; r <= rows && found < limit; ++r) {
        for (int c = 1; c <= 80 && found < limit; ++c) {
            Compare what = compare(r, c);
            if (what == Compare::nothing) continue;
            CellLook x = cellLook(a, r, c, cellWidth), y = cellLook(b, r, c, cellWidth);
            if (x.background == y.background && (what == Compare::background || x.ink == y.ink)) continue;
            ++found;
            report += "row " + std::to_string(r) + " column " + std::to_string(c) +
                      (x.background == y.background ? ": glyph dots differ\n" : ": background differs\n");
        }
    }
    return report;
}

// Differences between a terminal and a page, one "row R column C" a line
// (the first few): glyphs and colours, a blank compared by its background,
// the terminal's default colours read as the PC's white on black.
std::string terminalDifferences(const VirtualTerminal& vt, const Page& page);

// The glyphs that ansilove's built-in PC font draws otherwise than the VGA
// font of fonts-pc (a dot or two of a bar, or another cedilla, accent or
// Greek letter): their cells agree in background only.
inline constexpr std::string_view otherwiseDrawn =
    "\x60\x66\x76\x7C\x7E\x80\x87\x8F\x90\x91\x9B\x9F\xA6\xA7\xAB\xAC\xE0"
    "\xE2\xE4\xE5\xE6\xE7\xE8\xEA\xED\xEE\xF1\xF5\xF6\xFA\xFC\xFD\xFE";

// A program on PATH, for the tests that use another program as the judge.
std::optional<std::string> findProgram(const std::string& name);

// Runs a shell command line; its exit status, or -1 when it did not exit.
int runCommand(const std::string& commandLine);
