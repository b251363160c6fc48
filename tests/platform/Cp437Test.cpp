// The CP437 glyph table: spot checks of its rows, and the properties the
// presenter relies on (every byte a printable character, one per byte).
#include <gtest/gtest.h>

#include <set>

#include "screen/Cp437.h"

TEST(Cp437, RowsShowThePcGlyphs) {
    struct Case {
        std::uint8_t byte;
        char32_t glyph;
    };
    const Case cases[] = {
        {0x00, U' '}, {0x01, U'☺'}, {0x03, U'♥'}, {0x07, U'•'}, {0x0A, U'◙'}, {0x0D, U'♪'},  // 0x00-0x0F
        {0x10, U'►'}, {0x18, U'↑'}, {0x1B, U'←'}, {0x1F, U'▼'},                              // 0x10-0x1F
        {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'},                                            // ASCII
        {0x80, U'Ç'}, {0x9B, U'¢'}, {0xB0, U'░'}, {0xC9, U'╔'}, {0xDB, U'█'},                // high half
        {0xE1, U'ß'}, {0xE3, U'π'}, {0xFB, U'√'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},           //
    };
    for (const Case& c : cases) EXPECT_EQ(cp437CodePoint(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437, EveryByteIsAPrintableGlyphAndMapsBack) {
    std::set<char32_t> seen;
    for (int b = 1; b < 256; ++b) {
        char32_t g = cp437CodePoint(static_cast<std::uint8_t>(b));
        EXPECT_GE(g, U' ') << b;
        EXPECT_FALSE(g == 0x7F || (g >= 0x80 && g < 0xA0)) << b;
        EXPECT_TRUE(seen.insert(g).second) << "glyph used twice: " << b;
        EXPECT_EQ(cp437FromCodePoint(g), b) << b;
        std::string utf8;
        appendUtf8(utf8, g);
        EXPECT_EQ(cp437Glyph(static_cast<std::uint8_t>(b)), utf8);
    }
    EXPECT_EQ(cp437Glyph(0xC9), "\xE2\x95\x94");
    EXPECT_EQ(cp437FromCodePoint(U'€'), std::nullopt);
}

// What a CP437 terminal is sent: every byte it shows as itself, and for the
// bytes it would obey, a printable byte instead.
TEST(Cp437, ATerminalThatShowsCp437IsSentNoControls) {
    for (int b = 0; b < 256; ++b) {
        std::uint8_t sent = cp437TerminalByte(static_cast<std::uint8_t>(b));
        if (b >= 0x20 && b != 0x7F) {
            EXPECT_EQ(sent, b);
        } else {
            EXPECT_TRUE(sent >= 0x20 && sent != 0x7F) << b;
        }
    }
    EXPECT_EQ(cp437TerminalByte(0x10), '>');  // ►
}
