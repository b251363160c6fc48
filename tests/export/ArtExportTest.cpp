// Art written whole: the PNG in the art's palette, font, letter spacing and
// exact colours, stretched and scaled when asked; text and ANSI in the
// nearest VGA colours or 24-bit; HTML with exact colours; and the export
// command writing one output a piece unless --pages asks for the viewer's
// pages, 80 columns wide.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "art/ArtLoader.h"
#include "export/ArtExport.h"
#include "tests/art/ArtFiles.h"
#include "tests/export/ExportSamples.h"
#include "tests/files/TempDir.h"

using art::ArtFormat;
using art::ArtImage;

namespace {

ArtDrawing drawing(std::optional<int> spacing = std::nullopt, bool aspect = false, int scale = 1) {
    return ArtDrawing{&testFont(), spacing, aspect, scale};
}

Rgb sixBit(int r, int g, int b) {
    auto eight = [](int v) { return static_cast<std::uint8_t>(v << 2 | v >> 4); };
    return {eight(r), eight(g), eight(b)};
}

TEST(ArtExport, PngInTheArtsOwnPaletteAndFont) {
    // XBin with a palette and an 8-row font whose glyph g has every row g.
    ArtImage image = art::loadArt(artfiles::xbin(false, true, true, false), ArtFormat::xbin);
    RgbImage png = decodePng(exportArtPng(image, drawing()));
    ASSERT_EQ(png.width, 5 * 8);
    ASSERT_EQ(png.height, 2 * 8);
    // Cell 1: 'a' (0x61 = 0110 0001) in attribute 0x0E on the art's palette.
    Rgb fg = sixBit(14, 28, 49), bg = sixBit(0, 0, 63);
    EXPECT_EQ(png.at(0, 3), bg);
    EXPECT_EQ(png.at(1, 3), fg);
    EXPECT_EQ(png.at(7, 3), fg);
    // Row 2 is in iCE colours: attribute 0x9F has a bright background (9).
    EXPECT_EQ(png.at(0, 8), sixBit(9, 18, 54));
}

TEST(ArtExport, PngExactColoursSpacingAspectAndScale) {
    ArtImage tnd = art::loadArt(artfiles::tnd(), ArtFormat::tnd);
    RgbImage exact = decodePng(exportArtPng(tnd, drawing()));
    EXPECT_EQ(exact.width, 80 * 8);
    EXPECT_EQ(exact.at(2 * 8 + 3, 8), (Rgb{0xF0, 0xE0, 0xD0}));  // a blank dot of 'c' on its exact background

    // More than 256 colours: RGB pixels, each exact.
    std::string many;
    for (int i = 0; i < 300; ++i) many += "\x1b[0;" + std::to_string(i % 256) + ";" + std::to_string(i / 256) + ";7t ";
    RgbImage rgb = decodePng(exportArtPng(art::loadArt(many, ArtFormat::ansi), drawing()));
    EXPECT_EQ(rgb.at(8 * (299 - 240), 3 * 16), (Rgb{43, 1, 7}));  // cell 300: row 4, column 60

    ArtImage ansi = art::loadArt("\xc4\xc4" + artfiles::sauce(1, 1, 2, 0x04 | 0x08), ArtFormat::ansi);
    ASSERT_EQ(ansi.letterSpacing, 9);
    RgbImage nine = decodePng(exportArtPng(ansi, drawing()));
    EXPECT_EQ(nine.width, 18);
    EXPECT_EQ(nine.height, 16);
    // The horizontal line of C4 runs on through the ninth column.
    int lineRow = 0;
    while (lineRow < 16 && nine.at(3, lineRow) != vgaPalette[7]) ++lineRow;
    ASSERT_LT(lineRow, 16);
    EXPECT_EQ(nine.at(8, lineRow), vgaPalette[7]);
    EXPECT_EQ(decodePng(exportArtPng(ansi, drawing(8))).width, 16);

    RgbImage stretched = decodePng(exportArtPng(ansi, drawing(std::nullopt, true, 2)));
    EXPECT_EQ(stretched.width, 36);
    EXPECT_EQ(stretched.height, 2 * 22);  // 16 rows 35% taller, then doubled
}

// Exact colours that are all palette colours make the very image the
// palette's codes make; up to 16 others still make one of 4 bits a pixel.
TEST(ArtExport, PngOfSixteenExactColoursOrFewer) {
    auto png = [](const std::string& bytes) { return exportArtPng(art::loadArt(bytes, ArtFormat::ansi), drawing()); };
    std::string exact = png("\x1b[0;38;2;255;85;85;48;2;0;0;170mAB\x1b[0;38;2;0;170;0mC\x1b[1;170;85;0t\x1b[0;0;0;0tD");
    EXPECT_EQ(exact, png("\x1b[1;31;44mAB\x1b[0;32mC\x1b[0;33mD"));
    std::string offPalette;  // 14 colours beside the blank cells' grey and black
    for (int i = 0; i < 7; ++i)
        offPalette += "\x1b[38;2;" + std::to_string(i) + ";1;1;48;2;" + std::to_string(i) + ";2;2mX";
    ASSERT_GT(exact.size(), 24u);
    EXPECT_EQ(exact[24], 4);  // the bit depth in the header
    EXPECT_EQ(png(offPalette)[24], 4);
    EXPECT_EQ(png(offPalette + "\x1b[38;2;9;9;9mY")[24], 8);
}

// Between 17 and 256 colours: a palette image of a byte a pixel, every dot
// of every cell in its own two colours.
TEST(ArtExport, PngOfUpTo256ExactColoursDotForDot) {
    std::string bytes;
    auto colour = [](int r, int g, int b) { return Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)}; };
    for (int i = 0; i < 40; ++i)
        bytes += "\x1b[38;2;" + std::to_string(200 + i) + ";" + std::to_string(i) + ";9;48;2;1;" + std::to_string(i) + ";" +
                 std::to_string(100 + i) + "m" + static_cast<char>('A' + i % 26);
    RgbImage png = decodePng(exportArtPng(art::loadArt(bytes, ArtFormat::ansi), drawing()));
    ASSERT_EQ(png.width, 80 * 8);
    for (int i = 0; i < 40; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                bool ink = testFont().dots(static_cast<std::uint8_t>('A' + i % 26), y) & (0x80 >> x);
                ASSERT_EQ(png.at(i * 8 + x, y), ink ? colour(200 + i, i, 9) : colour(1, i, 100 + i)) << i << " " << x << " " << y;
            }
}

// A large image is compressed in bands on several threads: libpng reads it
// back whole, every band where it belongs.
TEST(ArtExport, LargePngInBands) {
    std::string bytes;
    for (int r = 0; r < 250; ++r) {
        for (int c = 0; c < 160; c += 10) bytes += "\x1b[" + std::to_string(40 + (r + c / 10) % 8) + "m" + std::string(10, ' ');
    }
    bytes += artfiles::sauce(1, 1, 160, 0);
    ArtImage image = art::loadArt(bytes, ArtFormat::ansi);
    ASSERT_EQ(image.height, 250);
    for (bool exact : {false, true}) {
        if (exact) image.at(1, 1).rgb.background = packRgb({1, 2, 3});
        RgbImage png = decodePng(exportArtPng(image, drawing()));
        ASSERT_EQ(png.width, 160 * 8);
        ASSERT_EQ(png.height, 250 * 16);
        constexpr int pcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        for (int r : {2, 100, 187, 250})
            for (int c : {1, 75, 160})
                EXPECT_EQ(cellLook(png, r, c).background, vgaPalette[pcOfAnsi[(r - 1 + (c - 1) / 10) % 8]]) << r << " " << c;
        EXPECT_EQ(cellLook(png, 1, 1).background, exact ? (Rgb{1, 2, 3}) : vgaPalette[0]);
    }
}

TEST(ArtExport, TextAndAnsiInNearestOr24BitColours) {
    ArtImage image = art::loadArt("\x1b[38;2;250;10;10mred\x1b[0m  x\r\n\r\n\x1b[44m \x1b[0m", ArtFormat::ansi);
    EXPECT_EQ(exportArtText(image, GlyphEncoding::utf8), "red  x\n\n\n");
    EXPECT_EQ(exportArtAnsi(image, GlyphEncoding::utf8, false),
              "\x1b[0;31;40mred\x1b[0;37;40m  x\x1b[0m\r\n\r\n\x1b[0;37;44m \x1b[0m\r\n");
    std::string exact = exportArtAnsi(image, GlyphEncoding::utf8, true);
    EXPECT_EQ(exact.substr(0, 30), "\x1b[0;38;2;250;10;10;48;2;0;0;0m");
    EXPECT_NE(exportArtHtml(image, "art").find("color:#fa0a0a;background:#000000"), std::string::npos);
}

TEST(ArtExport, ArtFilesExportWholeUnlessPagesAreAsked) {
    TempDir dir;
    // 160 columns by 30 rows of BIN: wider than the screen, taller than a
    // page (each row's text ends before column 80, so rows stay lines).
    std::string bin;
    for (int i = 0; i < 160 * 30; ++i) bin += i % 160 < 60 ? static_cast<char>('A' + i % 26) : ' ', bin += '\x1e';
    std::ofstream(dir.at("WIDE.BIN"), std::ios::binary) << bin;
    std::string command = std::string(TINTSHOW_BINARY) + " --export=png -o " + dir.at("out");
    ASSERT_EQ(runCommand("cd " + dir.path + " && " + command + " WIDE.BIN 2>&1"), 0);
    EXPECT_EQ(entries(dir.at("out")), (std::vector<std::string>{"WIDE-001.png"}));
    RgbImage png = decodePng(readFile(dir.at("out/WIDE-001.png")));
    EXPECT_EQ(png.width, 160 * 8);
    EXPECT_EQ(png.height, 30 * 16);
    // A pipe gets the piece whole too: its 30 rows, no prompt.
    ASSERT_EQ(runCommand("cd " + dir.path + " && NO_COLOR=1 " + std::string(TINTSHOW_BINARY) + " WIDE.BIN >piped.txt"), 0);
    std::string piped = readFile(dir.at("piped.txt"));
    EXPECT_EQ(piped.substr(0, piped.find('\n')).size(), 60u);  // the text of each row ends at column 60
    EXPECT_EQ(std::count(piped.begin(), piped.end(), '\n'), 30);
    EXPECT_EQ(piped.find("END OF FILE"), std::string::npos);
    ASSERT_EQ(runCommand("cd " + dir.path + " && " + command + "/pages --pages WIDE.BIN 2>&1"), 0);
    EXPECT_EQ(decodePng(readFile(dir.at("out/pages/WIDE-001.png"))).width, 80 * 8);
}

}  // namespace

namespace {

TEST(ArtExport, TheFontTheSauceRecordNames) {
    TempDir dir;
    std::ofstream(dir.at("FIFTY.ANS"), std::ios::binary) << "ab\r\ncd" + artfiles::sauce(1, 1, 80, 0, "IBM VGA50");
    std::ofstream(dir.at("AMIGA.ANS"), std::ios::binary) << "ab\xe9" + artfiles::sauce(1, 1, 80, 0, "Amiga Topaz 2+");
    std::ofstream(dir.at("CODEPAGE.ANS"), std::ios::binary) << "ab" + artfiles::sauce(1, 1, 80, 0, "IBM VGA 850");
    std::string command = "cd " + dir.path + " && " + std::string(TINTSHOW_BINARY) + " --export=png -o out";
    ASSERT_EQ(runCommand(command + " '*.ANS' 2>" + dir.at("messages")), 0);
    EXPECT_EQ(decodePng(readFile(dir.at("out/FIFTY-001.png"))).height, 2 * 8);
    RgbImage amiga = decodePng(readFile(dir.at("out/AMIGA-001.png")));
    EXPECT_EQ(amiga.height, 16);
    EXPECT_NE(cellLook(amiga, 1, 3).ink, std::vector<bool>(8 * 16, false));  // é is an Amiga glyph
    EXPECT_EQ(decodePng(readFile(dir.at("out/CODEPAGE-001.png"))).height, 16);
    EXPECT_NE(readFile(dir.at("messages")).find("CODEPAGE.ANS: the font \"IBM VGA 850\" is not one this program has"),
              std::string::npos);
    // --font overrides the record; a name it does not know is refused.
    ASSERT_EQ(runCommand(command + "/forced --font='ibm ega' FIFTY.ANS 2>&1"), 0);
    EXPECT_EQ(decodePng(readFile(dir.at("out/forced/FIFTY-001.png"))).height, 2 * 14);
    EXPECT_EQ(runCommand(command + " --font=Nothing FIFTY.ANS 2>/dev/null"), 2);
}

}  // namespace

namespace {

TEST(ArtExport, ConvertToXbinKeepsCellsPaletteAndFont) {
    TempDir dir;
    std::ofstream(dir.at("PIECE.ADF"), std::ios::binary) << artfiles::adf();
    std::ofstream(dir.at("MENU.BBS"), std::ios::binary) << "@1F@hello\r\n";
    std::string tintshow = std::string(TINTSHOW_BINARY);
    ASSERT_EQ(runCommand(tintshow + " --convert --to=xbin -o " + dir.at("PIECE.XB") + " " + dir.at("PIECE.ADF")), 0);
    ArtImage before = art::loadArt(artfiles::adf(), ArtFormat::adf);
    ArtImage after = art::loadArt(readFile(dir.at("PIECE.XB")), ArtFormat::xbin);
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.palette, before.palette);
    EXPECT_EQ(after.font, before.font);
    EXPECT_EQ(runCommand(tintshow + " --convert --to=xbin -o " + dir.at("MENU.XB") + " " + dir.at("MENU.BBS") + " 2>/dev/null"), 2);
    EXPECT_EQ(runCommand("test -e " + dir.at("MENU.XB")), 1);
}

}  // namespace

namespace {

TEST(ArtExport, CheckReadsBinaryArtForItsHeaderAndSauceOnly) {
    TempDir dir;
    std::ofstream(dir.at("GOOD.BIN"), std::ios::binary) << artfiles::bin();
    std::ofstream(dir.at("CUT.XB"), std::ios::binary) << "XBIN\x1a\x05";
    std::string command = "cd " + dir.path + " && " + std::string(TINTSHOW_BINARY) + " --check GOOD.BIN CUT.XB >" + dir.at("report");
    EXPECT_EQ(runCommand(command), 1);
    EXPECT_EQ(readFile(dir.at("report")),
              "CUT.XB:1:1: error: art-header: not readable as XBin art: too short for an XBin header\n"
              "GOOD.BIN:1:1: note: art: read as BIN art: 4 x 2 cells; only its header and SAUCE record are checked\n"
              "GOOD.BIN:1:1: note: sauce: SAUCE record: title \"Title\", author \"Author\"\n");
}

}  // namespace

namespace {

// A page of an ANSI file with exact colours, as PNG: the cells with them
// drawn in them dot for dot (the ninth column of a line-drawing glyph too),
// every other pixel (blink, iCE, the status row) as the same page draws
// without the exact codes.
TEST(ArtExport, PagesDrawTheirExactColours) {
    const std::string exact =
        "A\x1b[38;2;240;80;80mA\x1b[48;2;10;20;200mB\x1b[0m\x1b[38;5;208mC\x1b[0m\x1b[5;33;44mK"
        "\x1b[38;2;1;200;3mZ\x1b[48;2;90;0;90m\xC4\x1b[0m\r\nend\r\n";
    const std::string plain = "AAB\x1b[0mC\x1b[0m\x1b[5;33;44mKZ\xC4\x1b[0m\r\nend\r\n";
    struct Cell {
        int column;
        std::uint8_t glyph;
        Rgb fg;
        std::optional<Rgb> bg;  // none: the blinking cells' blue, bright with iCE
    };
    const Cell exactCells[] = {{2, 'A', {240, 80, 80}, vgaPalette[0]},
                               {3, 'B', {240, 80, 80}, Rgb{10, 20, 200}},
                               {4, 'C', {255, 135, 0}, vgaPalette[0]},
                               {6, 'Z', {1, 200, 3}, std::nullopt},
                               {7, 0xC4, {1, 200, 3}, Rgb{90, 0, 90}}};
    struct Case {
        std::string options;
        int cellWidth;
        bool ice;
    };
    for (const Case& c : {Case{"", 8, false}, Case{"--ice", 8, true}, Case{"--9dot", 9, false}}) {
        SCOPED_TRACE(c.options);
        TempDir dir;
        dir.directory("exact");
        dir.directory("plain");
        dir.file("exact/RGB.ANS", exact);
        dir.file("plain/RGB.ANS", plain);
        for (const char* sub : {"exact", "plain"})
            ASSERT_EQ(runCommand("cd " + dir.at(sub) + " && " + std::string(TINTSHOW_BINARY) + " --export=png --pages " +
                                 c.options + " RGB.ANS 2>&1"),
                      0);
        RgbImage png = decodePng(readFile(dir.at("exact/RGB-001.png")));
        RgbImage today = decodePng(readFile(dir.at("plain/RGB-001.png")));
        ASSERT_EQ(png.width, 80 * c.cellWidth);
        ASSERT_EQ(png.height, 25 * 16);
        ASSERT_EQ(today.width, png.width);
        const Rgb blue = vgaPalette[c.ice ? 9 : 1];
        EXPECT_EQ(png.at(4 * c.cellWidth, 0), blue) << "K blinks on blue, or shows a bright blue with iCE";
        for (const Cell& cell : exactCells) {
            Rgb bg = cell.bg.value_or(blue);
            for (int y = 0; y < 16; ++y) {
                std::uint8_t dots = testFont().dots(cell.glyph, y);
                for (int x = 0; x < c.cellWidth; ++x) {
                    bool ink = x < 8 ? (dots & (0x80 >> x)) != 0 : cell.glyph >= 0xC0 && cell.glyph <= 0xDF && (dots & 1);
                    ASSERT_EQ(png.at((cell.column - 1) * c.cellWidth + x, y), ink ? cell.fg : bg)
                        << "column " << cell.column << " dot " << x << "," << y;
                }
            }
        }
        int differing = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                int column = x / c.cellWidth + 1;
                bool exactCell = y < 16 && std::any_of(std::begin(exactCells), std::end(exactCells),
                                                       [&](const Cell& e) { return e.column == column; });
                if (!exactCell && png.at(x, y) != today.at(x, y)) ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
