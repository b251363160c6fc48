// The ANSI grid: what a few bytes leave on it (glyphs, attributes, exact
// colours, cursor), read as a screen and as art, the ANSI.SYS wrap at
// column 80, and the SAUCE record.
#include <gtest/gtest.h>

#include <string>

#include "codes/ansi/AnsiCanvas.h"
#include "codes/Sauce.h"

using codes::AnsiCanvas;

namespace {
std::string rowText(const AnsiCanvas& canvas, int row, int columns = 10) {
    std::string text;
    for (int c = 1; c <= columns; ++c) text += static_cast<char>(canvas.cell(row, c).ch);
    return text.erase(text.find_last_not_of(' ') + 1);
}

AnsiCanvas fed(std::string_view bytes, int width = 80, codes::AnsiReading reading = codes::AnsiReading::screen) {
    AnsiCanvas canvas(width, reading);
    canvas.feed(bytes);
    return canvas;
}

TEST(AnsiCanvas, ColoursFromSelectGraphics) {
    struct Case {
        std::string bytes;
        std::uint8_t attribute;  // of the "x" written after the bytes
    };
    const Case cases[] = {
        {"", 0x07},
        {"\x1b[1;31m", 0x0C},        // bright red: ANSI red is PC 4
        {"\x1b[34;43m", 0x61},       // blue on brown
        {"\x1b[5;47;30m", 0xF0},     // blinking black on light grey
        {"\x1b[1;5;7m", 0xF8},       // reverse swaps the colours; bright and blink stay where they were
        {"\x1b[1;33m\x1b[m", 0x07},  // no parameter: reset
        {"\x1b[1;33;m", 0x07},       // an empty last parameter counts as 0
        {"\x1b[1;33m\x1b[22m", 0x06},
        {"\x1b[44m\x1b[39;49m", 0x07},
        {"\x1b[1;44m\x1b[?25l", 0x1F},  // a private sequence changes nothing
    };
    for (const Case& c : cases) {
        AnsiCanvas canvas = fed(c.bytes + "x");
        EXPECT_EQ(canvas.cell(1, 1).ch, 'x') << c.bytes.substr(1);
        EXPECT_EQ(canvas.cell(1, 1).attr, c.attribute) << c.bytes.substr(1);
    }
}

TEST(AnsiCanvas, CursorMovesStayOnTheGrid) {
    struct Case {
        std::string bytes;
        int row, column;
    };
    const Case cases[] = {
        {"\x1b[5;10H", 5, 10},      {"\x1b[H", 1, 1},           {"\x1b[;7f", 1, 7},
        {"\x1b[99A", 1, 1},         {"\x1b[999C", 1, 80},       {"ab\x1b[9D", 1, 1},
        {"\x1b[3B\x1b[2C", 4, 3},   {"\x1b[9999;9999H", AnsiCanvas::maxRows, 80},
        {"ab\x1b[s\r\n\x1b[u", 1, 3}, {"\tx\t", 1, 17},         {"ab\b", 1, 2},
    };
    for (const Case& c : cases) {
        AnsiCanvas canvas = fed(c.bytes);
        EXPECT_EQ(canvas.cursorRow(), c.row) << c.bytes.substr(1);
        EXPECT_EQ(canvas.cursorColumn(), c.column) << c.bytes.substr(1);
    }
}

TEST(AnsiCanvas, WrapsAtOnceAfterTheLastColumn) {
    // 80 characters and CR LF: the grid wrapped first, so an empty row follows.
    AnsiCanvas canvas = fed(std::string(80, 'a') + "\r\nb");
    EXPECT_EQ(rowText(canvas, 2), "");
    EXPECT_EQ(rowText(canvas, 3), "b");
    // A SAUCE width wraps there instead.
    AnsiCanvas narrow = fed("abcdef", 4);
    EXPECT_EQ(rowText(narrow, 1, 4), "abcd");
    EXPECT_EQ(rowText(narrow, 2, 4), "ef");
}

TEST(AnsiCanvas, ErasesWithThePensColour) {
    AnsiCanvas canvas = fed("abcdef\x1b[1;3H\x1b[44m\x1b[K\r\nxyz\x1b[2D\x1b[1K");
    EXPECT_EQ(rowText(canvas, 1), "ab");
    EXPECT_EQ(canvas.cell(1, 3).attr, 0x17);
    EXPECT_EQ(canvas.cell(1, 80).attr, 0x17);
    EXPECT_EQ(rowText(canvas, 2), "  z");
    AnsiCanvas cleared = fed("abc\x1b[2Jd");
    EXPECT_EQ(rowText(cleared, 1), "d");
    EXPECT_FALSE(cleared.clearedFirst());
    EXPECT_TRUE(fed("\x1b[2Jd").clearedFirst());
}

TEST(AnsiCanvas, ControlBytesAndUnknownSequences) {
    AnsiCanvas canvas = fed("a\x07" "b\x1b[5zc\x1b" "Xd\x01\x1b[1;\x1a" "e");
    EXPECT_EQ(rowText(canvas, 1), "abcd\x01");
    EXPECT_EQ(canvas.bells(), (std::vector<AnsiCanvas::Bell>{{{1, 2}, 1}}));
}

// Art as ansilove and the editors draw it (each case checked against
// ansilove's image of the same bytes), and where it keeps the intent instead.
TEST(AnsiCanvas, ControlBytesOfArt) {
    struct Case {
        std::string bytes;
        std::vector<std::string> rows;  // the first 10 columns, blanks at the end dropped
    };
    const Case cases[] = {
        {"a\x07" "b\x08" "c", {"a\x07" "b\x08" "c"}},  // bell and backspace are glyphs
        {"ab\rc\r\nd", {"abc", "d"}},                  // a lone CR is dropped
        {"ab\ncd", {"ab", "cd"}},                        // LF alone begins the next row
        {"a\tb\t\tc", {"a        b"}},                  // a tab moves 8 columns on
        {"a\x1b" "bc\x1b\x1b[1Cd", {"abc d"}},          // a lone ESC is dropped, the byte after it kept
        {"a\x1b[99Cb", {"a", "b"}},                        // a move past the last column wraps
        {"\x1b[1;99Hx\r\ny", {"", "", "y"}},              // a position past it takes the last column
        {std::string(80, 'a') + "\r\nb", {"aaaaaaaaaa", "", "b"}},
    };
    for (const Case& c : cases) {
        AnsiCanvas canvas = fed(c.bytes, 80, codes::AnsiReading::art);
        std::vector<std::string> rows;
        for (int r = 1; r <= canvas.usedRows(); ++r) rows.push_back(rowText(canvas, r));
        EXPECT_EQ(rows, c.rows) << c.bytes;
    }
    // A tab at the edge stops at the last column.
    AnsiCanvas edge = fed("\x1b[1;75Habc\tdef", 80, codes::AnsiReading::art);
    EXPECT_EQ(edge.cell(1, 80).ch, 'd');
    EXPECT_EQ(edge.cell(1, 78).ch, ' ');
    EXPECT_EQ(rowText(edge, 2), "ef");
    EXPECT_EQ(fed("\x1b[1;99Hx", 80, codes::AnsiReading::art).cell(1, 80).ch, 'x');
    // A screen keeps ANSI.SYS's rules: the same bytes move the cursor.
    EXPECT_EQ(rowText(fed("ab\rc\x08\x1b" "de", 80), 1), "eb");
}

TEST(AnsiCanvas, ArtGrowsPastTheRowsOfAScreen) {
    AnsiCanvas art = fed("\x1b[9000;1Hx", 80, codes::AnsiReading::art);
    EXPECT_EQ(art.usedRows(), 9000);
    EXPECT_EQ(art.rowLimit(), 62500);
    EXPECT_FALSE(art.overflowed());
    EXPECT_EQ(AnsiCanvas(160, codes::AnsiReading::art).rowLimit(), 31250);
    EXPECT_TRUE(fed("\x1b[9000;1Hx").overflowed());
    EXPECT_EQ(fed("\x1b[9000;1Hx").usedRows(), AnsiCanvas::maxRows);
}

TEST(AnsiCanvas, ExactColours) {
    struct Case {
        std::string bytes;
        std::uint8_t attribute;  // of the "x" written after the bytes: the nearest PC colours (lower on a tie)
        Rgb foreground, background;  // as drawn exactly
    };
    const Rgb grey = vgaPalette[7], black = vgaPalette[0];
    const Case cases[] = {
        {"\x1b[38;2;255;128;0m", 0x06, {255, 128, 0}, black},
        {"\x1b[48;2;0;0;160m", 0x17, grey, {0, 0, 160}},
        {"\x1b[38;5;196;48;5;21m", 0x14, {255, 0, 0}, {0, 0, 255}},
        {"\x1b[38;5;9m", 0x0C, vgaPalette[12], black},   // 0-15: the ANSI colours
        {"\x1b[38;5;244m", 0x07, {128, 128, 128}, black},  // the ramp of greys
        {"\x1b[1;200;0;0t", 0x04, {200, 0, 0}, black},   // the editors' form: 1 the foreground
        {"\x1b[0;0;0;200t", 0x17, grey, {0, 0, 200}},      // and 0 the background
        {"\x1b[38;2;1;2;3m\x1b[31m", 0x04, vgaPalette[4], black},  // a palette colour replaces it
        {"\x1b[38;2;1;2;3;48;2;9;9;9m\x1b[0m", 0x07, grey, black},
        {"\x1b[38;2;250;0;0;7m", 0x40, black, {250, 0, 0}},   // reverse swaps exact colours too
        {"\x1b[38;2;300;-1m", 0x07, grey, black},              // cut short: ignored
    };
    for (const Case& c : cases) {
        AnsiCanvas canvas = fed(c.bytes + "x", 80, codes::AnsiReading::art);
        std::uint8_t attr = canvas.cell(1, 1).attr;
        CellRgb rgb = canvas.rgb(1, 1);
        Rgb fg = rgb.foreground ? unpackRgb(rgb.foreground) : vgaPalette[attr & 15];
        Rgb bg = rgb.background ? unpackRgb(rgb.background) : vgaPalette[(attr >> 4) & 7];
        EXPECT_EQ(attr, c.attribute) << c.bytes.substr(1);
        EXPECT_EQ(fg, c.foreground) << c.bytes.substr(1);
        EXPECT_EQ(bg, c.background) << c.bytes.substr(1);
    }
    // An erase paints the pen's exact background.
    AnsiCanvas erased = fed("\x1b[48;2;10;20;30m\x1b[K", 80, codes::AnsiReading::art);
    EXPECT_EQ(erased.rgb(1, 80).background, packRgb({10, 20, 30}));
    EXPECT_FALSE(fed("plain").anyRgb());
}

// Sequences cut anywhere between two feeds, and a run of many exact
// colours one after the other: the same cells as fed whole, each in the
// nearest PC colours of its own.
TEST(AnsiCanvas, ExactColoursFedInPiecesAndManyInTurn) {
    std::string bytes;
    for (int i = 0; i < 400; ++i) {
        int r = (i * 37) % 256, g = (i * 91) % 256, b = (i * 13) % 256;
        bytes += i % 3 ? "\x1b[0;38;2;" + std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b) + ";48;2;" +
                             std::to_string(b) + ";" + std::to_string(r) + ";" + std::to_string(g) + "m"
                       : "\x1b[1;" + std::to_string(r) + ";" + std::to_string(g) + ";" + std::to_string(b) + "t\x1b[;" +
                             std::to_string(g) + ";;" + std::to_string(r) + "t";
        bytes += static_cast<char>('a' + i % 26);
    }
    AnsiCanvas whole = fed(bytes, 80, codes::AnsiReading::art);
    for (std::size_t piece : {1, 2, 7}) {
        AnsiCanvas pieces(80, codes::AnsiReading::art);
        for (std::size_t at = 0; at < bytes.size(); at += piece) pieces.feed(std::string_view(bytes).substr(at, piece));
        for (int cell = 0; cell < 400; ++cell) {
            int row = cell / 80 + 1, column = cell % 80 + 1;
            ASSERT_EQ(pieces.cell(row, column), whole.cell(row, column)) << piece << " " << cell;
            ASSERT_EQ(pieces.rgb(row, column), whole.rgb(row, column)) << piece << " " << cell;
        }
    }
    for (int cell = 0; cell < 400; ++cell) {
        int row = cell / 80 + 1, column = cell % 80 + 1;
        CellRgb rgb = whole.rgb(row, column);
        ASSERT_NE(rgb.foreground, 0u) << cell;
        int background = rgb.background ? nearestVga(unpackRgb(rgb.background), 8) : 0;
        EXPECT_EQ(whole.cell(row, column).attr, nearestVga(unpackRgb(rgb.foreground)) | background << 4) << cell;
    }
}

std::string sauceRecord(std::uint16_t width, std::uint8_t flags, int comments = 0) {
    std::string r = "SAUCE00";
    r += std::string("Title") + std::string(30, ' ');
    r += std::string("Author") + std::string(14, ' ');
    r += std::string(20, ' ');
    r += "20240101";
    r += std::string(4, '\0');
    r += '\x01';  // character art
    r += '\x01';  // ANSI
    r += static_cast<char>(width & 0xFF);
    r += static_cast<char>(width >> 8);
    r += std::string("\x19\0\0\0\0\0", 6);
    r += static_cast<char>(comments);
    r += static_cast<char>(flags);
    r += std::string(22, '\0');
    return r;
}

TEST(Sauce, WidthAndBrightBackgroundsAndWhereTheTextEnds) {
    std::string file = "art\x1a" + sauceRecord(160, 1);
    std::optional<codes::SauceRecord> sauce = codes::readSauce(file);
    ASSERT_TRUE(sauce);
    EXPECT_EQ(sauce->title, "Title");
    EXPECT_EQ(sauce->author, "Author");
    EXPECT_EQ(sauce->width, 160);
    EXPECT_TRUE(sauce->iceColours);
    EXPECT_EQ(codes::ansiText(file), "art");
    // Without a Ctrl-Z the record still ends the text; a comment block too.
    std::string commented = "art" + std::string("COMNT") + std::string(64, 'c') + sauceRecord(80, 0, 1);
    EXPECT_EQ(codes::ansiText(commented), "art");
    EXPECT_FALSE(codes::readSauce(commented)->iceColours);
    EXPECT_FALSE(codes::readSauce("art\x1aSAUCE00"));
    EXPECT_EQ(codes::ansiText("a\x1a" "b"), "a");
}
}  // namespace
