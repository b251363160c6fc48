// ansilove judges the art loader and the PNG of art: it draws a set of
// small art files of every class (the control bytes of art, cursor moves
// past the edge, 24-bit colours, a SAUCE width and iCE colours, BIN, XBin
// with palette, font and compression, ADF, IDF and TND) and our PNG agrees
// with its image cell for cell. The one difference allowed: glyphs whose
// shapes differ between ansilove's font and the VGA font we draw with
// (otherwiseDrawn, measured on a chart of all 256), compared by their
// background alone. Files with a font of their own are compared whole.
//
// Where ansilove draws against the evident intent we keep the intent, and
// the set leaves those cases out: ESC[K and ESC[m (it does neither), SGR
// 22, 39 and 49, 38;5 and 38;2 (it ignores them), a repeated bold (it
// turns a bright colour dark again), a position or a tab past the last
// column (it draws outside the image), TND's last row after a move (it
// leaves it out), an XBin without the non-blink flag (it draws bit 7 as a
// bright background all the same), and sequences longer than it looks
// ahead.
// Skipped when ansilove is not installed (scripts/setup installs it).
#include <gtest/gtest.h>

#include <fstream>

#include "art/ArtLoader.h"
#include "art/Xbin.h"
#include "export/ArtExport.h"
#include "tests/art/ArtFiles.h"
#include "tests/export/ExportSamples.h"
#include "tests/files/TempDir.h"

namespace {

struct OracleFile {
    std::string name;
    std::string bytes;
    std::string options;  // for ansilove besides -S
};

std::string fullRows(int width, int rows, int firstAttr) {
    std::string out;
    for (int i = 0; i < width * rows; ++i) {
        out += static_cast<char>(i % 7 == 0 ? 0xDB : 'A' + i % 26);
        out += static_cast<char>(firstAttr + i % 3 * 0x11);
    }
    return out;
}

std::string word(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// XBin as our writer compresses it, with runs of every kind, its own
// palette and font: ansilove judges the writer too.
std::string xbinOfEveryRun(const std::string& font) {
    art::ArtImage image;
    image.width = 80;
    image.resize(3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 80; ++c) {
            int k = (c + 7 * r) % 80;
            auto glyph = static_cast<std::uint16_t>(k < 30 ? 0xB1 : k < 40 ? 0xDB : k < 50 ? 'a' + k % 26 : 'A' + (k * 7) % 26);
            auto attr = static_cast<std::uint8_t>(k < 30 ? 0x1E : k < 40 ? 0x20 + k : k < 50 ? 0x4F : 0x11 * (k % 15) + 1);
            image.at(r, c) = art::ArtCell{glyph, attr, {}};
        }
    for (int i = 0; i < 16; ++i) image.palette[static_cast<std::size_t>(i)] = Rgb{static_cast<std::uint8_t>(i * 16), 0x40, static_cast<std::uint8_t>(255 - i * 16)};
    image.font = art::ArtFont{16, 256, std::vector<std::uint8_t>(font.begin(), font.end())};
    image.iceColours = true;
    return art::writeXbin(image, true);
}

std::vector<OracleFile> oracleFiles() {
    std::string font;
    for (int g = 0; g < 256; ++g)
        for (int y = 0; y < 16; ++y) font += static_cast<char>(y % 2 ? g : ~g);
    std::string adfPalette(192, '\0');
    for (int i = 0; i < 192; ++i) adfPalette[static_cast<std::size_t>(i)] = static_cast<char>(i * 5 % 64);
    std::string idfBody = fullRows(80, 2, 0x1E) + std::string("\x01\x00\x50\x00\xB1\x4E", 6);
    return {
        {"controls.ans", "\x1b[1;33ma\x07" "b\x08" "c\tx\ny\rz\x1bQ\r\n\x1b[0;44m \x1b[0m\x1b[5Cq\x1b[2Ar", ""},
        {"moves.ans", "abc\x1b[78Cwrapped\x1b[2;70H\x1b[1;37;41mbold\x1b[s\r\n\x1b[u!\x1b[3D?\x1b[7mrev\x1b[27m", ""},
        {"colours.ans", "a\x1b[0;255;0;0tb\x1b[1;0;0;255tc\x1b[0md\x1b[1;0;128;64te\x1b[0;40;40;40tf", ""},
        {"wide.ans", "\x1b[1;150Hx\x1b[5;44mblink\x1b[0m\r\n" + std::string(170, '\xb1') + artfiles::sauce(1, 1, 160, 1), ""},
        {"art.bin", fullRows(160, 2, 0x1F) + artfiles::sauce(5, 80, 0, 0), "-c 160"},
        {"art.xb", xbinOfEveryRun(font), ""},
        {"art.adf", "\x01" + adfPalette + font + fullRows(80, 3, 0x0E), ""},
        {"art.idf", "\x04" "1.4" + word(0) + word(0) + word(79) + word(2) + idfBody + font + artfiles::palette(), ""},
        {"art.tnd", "\x18TUNDRA24" + std::string("\x02" "A\x00\xff\x80\x00", 6) + "BC" +
                        std::string("\x06" "D\x00\x10\x20\x30\x00\xc0\xd0\xe0", 10) + std::string(100, '\xdb') +
                        std::string("\x04" "E\x00\x00\x00\x99", 6) + std::string(60, ' '), ""},
    };
}

TEST(ArtOracle, AnsiloveDrawsTheArtAsWeDo) {
    auto ansilove = findProgram("ansilove");
    if (!ansilove) GTEST_SKIP() << "ansilove is not installed (scripts/setup installs it)";
    TempDir dir;
    for (const OracleFile& file : oracleFiles()) {
        std::ofstream(dir.at(file.name), std::ios::binary) << file.bytes;
        std::string png = dir.at(file.name + ".png");
        ASSERT_EQ(runCommand(*ansilove + " -q -S " + file.options + " -o " + png + " " + dir.at(file.name) + " >/dev/null"), 0)
            << file.name;
        RgbImage theirs = decodePng(readFile(png));
        std::optional<art::ArtFormat> format = art::artFormatOf(file.name, file.bytes);
        ASSERT_TRUE(format) << file.name;
        art::ArtImage image = art::loadArt(file.bytes, *format);
        ArtDrawing drawing{&testFont(), std::nullopt, false, 1};
        RgbImage ours = decodePng(exportArtPng(image, drawing));
        const int cellWidth = artCellWidth(image, drawing), cellHeight = artCellHeight(image, drawing);
        EXPECT_EQ(ours.width, theirs.width) << file.name;
        int rows = std::min(ours.height, theirs.height) / cellHeight;
        EXPECT_GE(rows, 1) << file.name;
        EXPECT_EQ(ours.height, theirs.height) << file.name;
        std::string report;
        for (int r = 1; r <= rows && report.size() < 400; ++r)
            for (int c = 1; c <= image.width && c * cellWidth <= theirs.width && report.size() < 400; ++c) {
                CellLook a = cellLook(ours, r, c, cellWidth, cellHeight), b = cellLook(theirs, r, c, cellWidth, cellHeight);
                bool ownGlyph = otherwiseDrawn.find(static_cast<char>(image.at(r, c).glyph)) != std::string_view::npos;
                if (a.background == b.background && (a.ink == b.ink || (ownGlyph && !image.font))) continue;
                report += "row " + std::to_string(r) + " column " + std::to_string(c) +
                          (a.background == b.background ? ": glyph dots differ\n" : ": background differs\n");
            }
        EXPECT_EQ(report, "") << file.name;
    }
}

}  // namespace
