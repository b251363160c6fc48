// The PNG form of a page: size, palette, glyph dots, the ninth column, blink,
// and the font that draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>

#include "export/PngExport.h"
#include "tests/export/ExportSamples.h"

namespace {

Page oneRow(const std::string& text, int fg, int bg) {
    TextScreen s(1);
    s.setColour(fg, bg);
    s.write(text);
    return pageOf(s, true);
}

}  // namespace

TEST(PngExport, TwentyFiveRowsMake640By400InVgaColours) {
    RgbImage image = decodePng(exportPng(samplePage(), testFont(), false));
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 400);
    // Row 3 has " Bn " cells on each background; its first pixel is blank.
    for (int b = 0; b < 8; ++b) EXPECT_EQ(image.at(b * 32, 32), vgaPalette[b]) << "background " << b;
    for (const Rgb& p : image.pixels) {
        EXPECT_NE(std::find(vgaPalette.begin(), vgaPalette.end(), p), vgaPalette.end());
        if (std::find(vgaPalette.begin(), vgaPalette.end(), p) == vgaPalette.end()) break;
    }
}

TEST(PngExport, CellsHoldTheFontsDotsInTheirColours) {
    Page page = samplePage();
    RgbImage image = decodePng(exportPng(page, testFont(), false));
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            const Cell& cell = page.rows[r - 1].cells[c - 1];
            Rgb fg = vgaPalette[attributeForeground(cell.attr)], bg = vgaPalette[attributeBackground(cell.attr)];
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 8; ++x) {
                    bool dot = testFont().dots(cell.ch, y) & (0x80 >> x);
                    ASSERT_EQ(image.at((c - 1) * 8 + x, (r - 1) * 16 + y), dot ? fg : bg)
                        << "row " << r << " column " << c << " dot " << x << "," << y;
                }
            }
        }
    }
}

TEST(PngExport, NineDotCellsRepeatTheEighthColumnOnlyForLineDrawing) {
    // A horizontal line (C4) joins up across the gap; an "=" and a block
    // element outside C0-DF do not.
    RgbImage image = decodePng(exportPng(oneRow("\xC4\xC4==\xDB\xB1", 14, 1), testFont(), true));
    ASSERT_EQ(image.width, 720);
    ASSERT_EQ(image.height, 16);
    auto lit = [&](int cell, int y) { return image.at(cell * 9 + 8, y) == vgaPalette[14]; };
    int lineRow = -1;
    for (int y = 0; y < 16; ++y)
        if (testFont().dots(0xC4, y) & 1) lineRow = y;
    ASSERT_GE(lineRow, 0);
    EXPECT_TRUE(lit(0, lineRow));
    EXPECT_TRUE(lit(4, 0)) << "the full block is in C0-DF";
    for (int y = 0; y < 16; ++y) {
        EXPECT_FALSE(lit(2, y)) << y;
        EXPECT_FALSE(lit(5, y)) << "B1 keeps its ninth column dark, row " << y;
        EXPECT_EQ(lit(0, y), y == lineRow);
    }
}

TEST(PngExport, BlinkingCellsAreDrawnVisible) {
    RgbImage steady = decodePng(exportPng(oneRow("Hi", 14, 1), testFont(), false));
    RgbImage blinking = decodePng(exportPng(oneRow("Hi", 14 + 16, 1), testFont(), false));
    EXPECT_EQ(steady.pixels, blinking.pixels);
}

TEST(PcFontTest, HasEveryPcGlyphAndBlanksStayEmpty) {
    const PcFont& font = testFont();
    for (int b : {0x00, 0x20, 0xFF}) {
        for (int y = 0; y < 16; ++y) EXPECT_EQ(font.dots(static_cast<std::uint8_t>(b), y), 0) << b;
    }
    for (int b = 1; b < 256; ++b) {
        if (b == 0x20 || b == 0xFF) continue;
        int dots = 0;
        for (int y = 0; y < 16; ++y) dots += font.dots(static_cast<std::uint8_t>(b), y);
        EXPECT_GT(dots, 0) << "byte " << b;
    }
    // The full block fills the cell; the upper and lower half blocks share
    // it between them (7 and 9 rows on the VGA) without a gap or an overlap.
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(font.dots(0xDB, y), 0xFF);
        EXPECT_EQ(font.dots(0xDF, y) ^ font.dots(0xDC, y), 0xFF) << y;
        EXPECT_EQ(font.dots(0xDF, y), y < 7 ? 0xFF : 0x00) << y;
    }
}

TEST(PcFontTest, AFileThatIsMissingOrNotAFontIsNamedWithItsReason) {
    struct Case {
        std::string path;
        std::string reason;
    };
    for (const Case& c : {Case{"/nonexistent/font.ttf", "cannot be read"}, Case{"/etc/hostname", "not a font"}}) {
        try {
            PcFont::load(c.path);
            ADD_FAILURE() << c.path << " loaded";
        } catch (const FontError& e) {
            EXPECT_NE(e.message.find(c.path), std::string::npos) << e.message;
            EXPECT_NE(e.message.find(c.reason), std::string::npos) << e.message;
        }
    }
}

TEST(PngExport, AWholeFileMayBeTallerThanAMillionPixelRows) {
    // More rows than libpng takes unless told; two pixels wide to be quick.
    std::string png = writeVgaPng(2, 1000016, [](int y, std::uint8_t* row) { *row = y % 16 ? 0x00 : 0x1F; });
    auto number = [&png](std::size_t at) {
        std::uint32_t n = 0;
        for (std::size_t i = at; i < at + 4; ++i) n = n << 8 | static_cast<unsigned char>(png[i]);
        return n;
    };
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(number(16), 2u);
    EXPECT_EQ(number(20), 1000016u);
    EXPECT_TRUE(png.ends_with(std::string("IEND\xAE\x42\x60\x82", 8)));
}

// A large image is deflated on other threads while it is drawn: a drawing
// that fails part way (out of memory, say) comes out as itself, the
// threads let go, and the next image is drawn whole.
TEST(PngExport, ADrawingThatFailsPartWayThroughALargeImageComesOut) {
    auto draw = [](int failAt) {
        return writeVgaPng(2000, 2000, [failAt](int y, std::uint8_t* row) {
            if (y == failAt) throw std::bad_alloc();
            std::fill(row, row + 1000, static_cast<std::uint8_t>(y));
        });
    };
    for (int failAt : {0, 1500, 1999}) EXPECT_THROW(draw(failAt), std::bad_alloc) << failAt;
    RgbImage whole = decodePng(draw(-1));
    EXPECT_EQ(whole.height, 2000);
    EXPECT_EQ(whole.at(0, 1999), vgaPalette[(1999 % 256) >> 4]);
}
