// The art loader: which files are art, each format read from a small file
// written here (header, palette, font, run-length coding), the SAUCE facts,
// the errors of files cut short, and XBin written and read back.
#include <gtest/gtest.h>

#include "art/ArtInfo.h"
#include "art/ArtLoader.h"
#include "art/Xbin.h"
#include "codes/Sauce.h"
#include "tests/art/ArtFiles.h"

using art::ArtCell;
using art::ArtFormat;
using art::ArtImage;

namespace {

// Loads art files built in memory and checks the cells, palette, font and SAUCE facts that come
// out, as well as the error texts for files cut short. Images are also written as XBin and loaded
// again, and the description of a file is compared as a whole. Expected values follow from the
// patterns the artfiles functions write, so a change there has to be matched here. Rows and
// columns count from 1, and only the low byte of a glyph is kept as text, so both halves of a
// 512-glyph font read as the same letters.
std::string glyphs(const ArtImage& image, int row) {
    std::string text;
    for (int c = 1; c <= image.width; ++c) text += static_cast<char>(image.at(row, c).glyph & 0xFF);
    return text;
}

// Widens 6-bit channels to 8 bits by repeating the top two bits at the bottom, so 63 becomes 252 |
// 3 = 255 and 57 becomes 228 | 3 = 231.
Rgb sixBit(int r, int g, int b) {
    auto eight = [](int v) { return static_cast<std::uint8_t>(v << 2 | v >> 4); };
    return {eight(r), eight(g), eight(b)};
}

TEST(ArtLoader, KnowsArtByNameOrFirstBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<ArtFormat> format;
    };
    // Content of a lone "x" leaves the decision to the name, and "noname" leaves it to the first
    // bytes. The two a.asc rows differ only in the SAUCE record, which alone turns that name into
    // art.
    const Case cases[] = {
        {"PIECE.ANS", "x", ArtFormat::ansi},          {"piece.ice", "x", ArtFormat::ansi},
        {"a.bin", "x", ArtFormat::bin},                {"a.Xb", "x", ArtFormat::xbin},
        {"a.adf", "x", ArtFormat::adf},                {"a.idf", "x", ArtFormat::idf},
        {"a.tnd", "x", ArtFormat::tnd},                {"noname", "XBIN\x1a....", ArtFormat::xbin},
        {"noname", "\x18TUNDRA24", ArtFormat::tnd},    {"a.asc", "x" + artfiles::sauce(1, 0, 80, 0), ArtFormat::ansi},
        {"a.asc", "x", std::nullopt},                  {"MENU.BBS", "@1F@x", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(art::artFormatOf(c.name, c.bytes), c.format) << c.name;
}

TEST(ArtLoader, BinTakesItsWidthFromSauceElse160) {
    ArtImage image = art::loadArt(artfiles::bin(), ArtFormat::bin);
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(glyphs(image, 1), "abcd");
    EXPECT_EQ(glyphs(image, 2), "efgh");
    // The fifth pair of the file, so 0x0E + 0x44 = 0x52; it opens row 2 only if the width came out
    // as 4.
    EXPECT_EQ(image.at(2, 1).attr, 0x0E + 4 * 0x11);
    EXPECT_TRUE(image.iceColours);
    // 322 bytes are 161 cells, one more than a row of 160, so the height has to round up.
    ArtImage bare = art::loadArt(std::string(322, 'x'), ArtFormat::bin);
    EXPECT_EQ(bare.width, 160);
    EXPECT_EQ(bare.height, 2);  // 161 cells
    EXPECT_FALSE(bare.sauce);
}

TEST(ArtLoader, AdfAndIdfBringTheirPaletteAndFont) {
    ArtImage adf = art::loadArt(artfiles::adf(), ArtFormat::adf);
    EXPECT_EQ(adf.width, 80);
    EXPECT_EQ(adf.height, 2);
    EXPECT_EQ(glyphs(adf, 2).substr(0, 2), "ab");
    EXPECT_EQ(adf.at(1, 1).attr, 0x9F);
    EXPECT_EQ(adf.palette[6], sixBit(6, 12, 57));  // from entry 20 of the 64
    EXPECT_EQ(adf.palette[15], sixBit(15, 30, 48));
    ASSERT_TRUE(adf.font);
    // Each row of a glyph in the test font holds the glyph's own number, so any row of 'A' reads
    // as 'A'.
    EXPECT_EQ(adf.font->dots('A', 5), 'A');

    ArtImage idf = art::loadArt(artfiles::idf(), ArtFormat::idf);
    EXPECT_EQ(idf.width, 3);
    EXPECT_EQ(glyphs(idf, 1), "abx");
    EXPECT_EQ(glyphs(idf, 2), "xxx");
    // Two single cells and a run of five make 7 cells; at 3 to a row the last one needs a third
    // row.
    EXPECT_EQ(idf.height, 3);
    EXPECT_EQ(idf.at(3, 1), (ArtCell{'x', 0x4E, {}}));
    EXPECT_EQ(idf.palette[1], sixBit(1, 2, 62));
    EXPECT_TRUE(idf.iceColours);
}

TEST(ArtLoader, TundraDrawCellsTakeExactColours) {
    ArtImage tnd = art::loadArt(artfiles::tnd(), ArtFormat::tnd);
    EXPECT_EQ(glyphs(tnd, 1).substr(0, 3), "abc");
    EXPECT_EQ(tnd.foreground(tnd.at(1, 2)), (Rgb{0x10, 0x20, 0x30}));
    EXPECT_EQ(tnd.background(tnd.at(1, 3)), (Rgb{0xF0, 0xE0, 0xD0}));
    // The code for "c" sets a background only, so the foreground given for "b" must still hold.
    EXPECT_EQ(tnd.foreground(tnd.at(1, 3)), (Rgb{0x10, 0x20, 0x30}));
    EXPECT_EQ(tnd.at(2, 3).glyph, 'd');
    EXPECT_EQ(tnd.foreground(tnd.at(2, 3)), (Rgb{1, 2, 3}));
    EXPECT_EQ(tnd.background(tnd.at(2, 3)), (Rgb{4, 5, 6}));
    EXPECT_EQ(tnd.at(2, 3).attr, 0x00);  // the nearest: black on black
}

TEST(ArtLoader, XbinPlainAndCompressedWithPaletteFontAnd512Glyphs) {
    ArtImage plain = art::loadArt(artfiles::xbin(false, true, true, false), ArtFormat::xbin);
    EXPECT_EQ(plain.width, 5);
    EXPECT_EQ(glyphs(plain, 1), "abcde");
    EXPECT_EQ(glyphs(plain, 2), "fghij");
    EXPECT_EQ(plain.palette[2], sixBit(2, 4, 61));
    ASSERT_TRUE(plain.font);
    EXPECT_EQ(plain.font->height, 8);
    EXPECT_TRUE(plain.iceColours);

    ArtImage packed = art::loadArt(artfiles::xbin(true, false, false, false), ArtFormat::xbin);
    EXPECT_EQ(glyphs(packed, 1), "zzzab");
    EXPECT_EQ(glyphs(packed, 2), "yyypq");
    EXPECT_EQ(packed.at(1, 3).attr, 0x1E);
    EXPECT_EQ(packed.at(2, 3).attr, 0x03);
    EXPECT_EQ(packed.at(2, 5).attr, 0x4F);
    // With neither palette nor font in the file, the standard colours stand in and the font stays
    // unset.
    EXPECT_EQ(packed.palette, vgaPalette);
    EXPECT_FALSE(packed.font);

    ArtImage many = art::loadArt(artfiles::xbin(false, false, true, true), ArtFormat::xbin);
    EXPECT_EQ(many.font->glyphs, 512);
    EXPECT_EQ(many.at(1, 1).glyph, 'a' + 256);  // attribute 0x0E: bit 3 picks the upper half
    // Bit 3 now belongs to the glyph number, so 0x0E leaves 0x0E & 7 = 6 as the colour.
    EXPECT_EQ(many.foreground(many.at(1, 1)), vgaPalette[6]);
}

TEST(ArtLoader, FilesCutShortNameWhatIsMissing) {
    struct Case {
        std::string bytes;
        ArtFormat format;
        std::string reason;
    };
    // Each entry gets past the earlier checks and fails at the one named. The lengths of 11 cover
    // a whole XBin header with its zero bytes: 00 08 is width 2048, and flag 1 or 2 promises a
    // palette or font that does not follow.
    const Case cases[] = {
        {"XBIN\x1a\x05", ArtFormat::xbin, "too short for an XBin header"},
        {std::string("XBIN\x1a\x00\x08\x01\x00\x10\x01", 11), ArtFormat::xbin, "XBin width 2048 is not 1 to 1024"},
        {std::string("XBIN\x1a\x05\x00\x01\x00\x10\x01", 11) + "abc", ArtFormat::xbin, "XBin palette cut short"},
        {std::string("XBIN\x1a\x05\x00\x01\x00\x10\x02", 11), ArtFormat::xbin, "XBin font cut short"},
        {std::string("XBIN\x1a\x00\x04\xFF\xFF\x10\x00", 11), ArtFormat::xbin, "XBin of 1024 x 65535 cells is too large"},
        {"\x01" + std::string(300, 'x'), ArtFormat::adf, "too short for an ADF header (palette and font)"},
        {std::string(100, 'x'), ArtFormat::idf, "too short for an IDF header, font and palette"},
        {"TUNDRA", ArtFormat::tnd, "no TundraDraw header"},
    };
    for (const Case& c : cases) {
        try {
            art::loadArt(c.bytes, c.format);
            // Reached only when loading did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.reason;
        } catch (const art::ArtError& e) {
            EXPECT_EQ(e.message, c.reason);
        }
    }
    // Data cut short leaves the rest of the grid blank.
    ArtImage cut = art::loadArt(artfiles::xbin(true, false, false, false).substr(0, 20), ArtFormat::xbin);
    // The 20 bytes kept are the 11-byte header, the 8 bytes of row 1 and the first count byte of
    // row 2, which has no data after it.
    EXPECT_EQ(cut.height, 2);
    EXPECT_EQ(glyphs(cut, 2), "     ");
}

TEST(ArtLoader, SauceGivesWidthSpacingAspectFontAndTexts) {
    // The cursor move puts "x" in column 160, which exists only if the record's width is used. The
    // flags stand for iCE colours, 9-dot spacing and non-square pixels.
    std::string bytes = "\x1b[1;160Hx" + artfiles::sauce(1, 1, 160, 0x01 | 0x04 | 0x08, "IBM VGA50", 2);
    ArtImage image = art::loadArt(bytes, ArtFormat::ansi);
    EXPECT_EQ(image.width, 160);
    EXPECT_EQ(image.at(1, 160).glyph, 'x');
    EXPECT_TRUE(image.iceColours);
    EXPECT_EQ(image.letterSpacing, 9);
    EXPECT_FALSE(image.squarePixels);
    ASSERT_TRUE(image.sauce);
    EXPECT_EQ(image.sauce->title, "Title");
    EXPECT_EQ(image.sauce->group, "Group");
    EXPECT_EQ(image.sauce->date, "20240102");
    EXPECT_EQ(image.sauce->fontName, "IBM VGA50");
    // Comments are stored in 64-byte fields padded with blanks, which must be gone here.
    EXPECT_EQ(image.sauce->comments, (std::vector<std::string>{"comment 1", "comment 2"}));
    // A width passed by the caller wins over the 160 in the record.
    EXPECT_EQ(art::loadArt(bytes, ArtFormat::ansi, 200).width, 200);
}

// Every test file read, written as XBin (compressed and not) and read back:
// the same cells, palette and font.
TEST(ArtLoader, XbinRoundTrip) {
    // Cells can compare equal because the colours of these files fit an attribute byte and a
    // 16-entry palette; exact 24-bit colours would not survive the trip.
    const std::pair<std::string, ArtFormat> files[] = {
        {artfiles::bin(), ArtFormat::bin},
        {artfiles::adf(), ArtFormat::adf},
        {artfiles::idf(), ArtFormat::idf},
        {artfiles::xbin(false, true, true, false), ArtFormat::xbin},
        {artfiles::xbin(true, false, false, false), ArtFormat::xbin},
        {artfiles::xbin(false, false, true, true), ArtFormat::xbin},
        {"\x1b[1;31mred\x1b[44m   \x1b[0m" + std::string(70, '\xdb') + "ab\r\nrow two", ArtFormat::ansi},
    };
    for (const auto& [bytes, format] : files) {
        ArtImage image = art::loadArt(bytes, format);
        // Both codings are held against the image first loaded, not against each other, so a
        // mistake common to both still shows.
        for (bool compress : {false, true}) {
            ArtImage back = art::loadArt(art::writeXbin(image, compress), ArtFormat::xbin);
            EXPECT_EQ(back.width, image.width) << art::artFormatName(format);
            EXPECT_EQ(back.cells, image.cells) << art::artFormatName(format) << (compress ? " compressed" : "");
            EXPECT_EQ(back.palette, image.palette) << art::artFormatName(format);
            EXPECT_EQ(back.font, image.font) << art::artFormatName(format);
            EXPECT_EQ(back.iceColours, image.iceColours) << art::artFormatName(format);
        }
    }
    // Compression pays on art's long runs.
    ArtImage blocks = art::loadArt(std::string(80 * 25, '\xdb'), ArtFormat::ansi);
    // A run covers at most 64 cells, so a row of 80 equal cells takes two runs of 3 bytes, 6
    // instead of 160, which leaves ample room under a tenth.
    EXPECT_LT(art::writeXbin(blocks, true).size(), art::writeXbin(blocks, false).size() / 10);
}

}  // namespace

namespace {

TEST(ArtInfo, ShowsTheSauceRecord) {
    std::string bytes = "\x1b[1;150Hx" + artfiles::sauce(1, 1, 160, 0x01 | 0x04, "IBM VGA", 2);
    // The format line gives the grid as loaded, one row here, while the size lines repeat what the
    // record claims: 2 rows and 16 bytes, whatever the real content.
    EXPECT_EQ(art::describeArt("PIECE.ANS", bytes),
              "format:    ANSI, 160 x 1 cells\n"
              "title:     Title\n"
              "author:    Author\n"
              "group:     Group\n"
              "date:      2024-01-02\n"
              "file size: 16 bytes\n"
              "size:      160 columns x 2 rows\n"
              "font:      IBM VGA\n"
              "flags:     iCE colours (non-blink), 9-dot letter spacing\n"
              "comments:  comment 1\n"
              "           comment 2\n");
    EXPECT_EQ(art::describeArt("MENU.BBS", "@1F@hello"), "format:    a display file, not art\nno SAUCE record\n");
    // The loader's error becomes part of the description, so a damaged file is still described and
    // nothing is thrown.
    EXPECT_EQ(art::describeArt("CUT.XB", "XBIN\x1a"), "format:    XBin, not readable: too short for an XBin header\nno SAUCE record\n");
}

}  // namespace

namespace {

// Cells whose bytes spell a SAUCE record 128 bytes before the end would be
// taken for one; the record XBin is written with keeps them cells.
TEST(ArtLoader, XbinKeepsCellsThatSpellARecord) {
    // The last 64 cells, glyph and attribute, are the 128 bytes of "SAUCE00...".
    std::string record = "SAUCE00" + std::string(121, 'x');
    // Two rows of 64 cells; the text fills the second, two characters to a cell, so the first cell
    // there is glyph 'S' with attribute 'A'.
    ArtImage image;
    image.width = 64;
    image.resize(2);
    for (std::size_t i = 0; i < 64; ++i)
        image.cells[64 + i] = ArtCell{static_cast<std::uint8_t>(record[2 * i]), static_cast<std::uint8_t>(record[2 * i + 1]), {}};
    // Written uncompressed, since count bytes would break up the text.
    std::string xbin = art::writeXbin(image, false);
    // Makes sure the 128 bytes really stand in the file in one piece; without that the comparison
    // below would prove nothing.
    ASSERT_NE(xbin.find(record), std::string::npos);
    ArtImage back = art::loadArt(xbin, ArtFormat::xbin);
    EXPECT_EQ(back.cells, image.cells);
    // The record found is the one written after the cells; had the cells been taken for it, row 2
    // would be missing above.
    ASSERT_TRUE(back.sauce);
}

}  // namespace
