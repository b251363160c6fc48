// The art frame painter read back by a terminal emulator: exact colours
// on a terminal that takes 24-bit colour, the nearest of xterm's 256 or of
// the PC's 16 elsewhere, the
// glyphs of CP437, every cell of the frame.
#include <gtest/gtest.h>

#include "platform/terminal/ArtFrame.h"
#include "tests/terminal/VirtualTerminal.h"

namespace {

ArtGrid sample() {
    ArtGrid frame(3, 2);
    // Exact colours of its own (nearest xterm 203 and 19), then the PC's.
    frame.at(1, 1) = ArtScreenCell{0xDB, 12, 1, false, {0xF0, 0x50, 0x50}, {0x00, 0x00, 0xA0}, 203, 19};
    frame.at(1, 2) = ArtScreenCell{'x', 15, 9, false, {0xFF, 0xFF, 0xFF}, {0x55, 0x55, 0xFF}, 0, 0};
    frame.at(2, 3) = ArtScreenCell{0x01, 7, 0, true, vgaPalette[7], vgaPalette[0], 0, 0};
    return frame;
}

static_assert(nearestXterm({0xF0, 0x50, 0x50}) == 203 && nearestXterm({0x00, 0x00, 0xA0}) == 19);
static_assert(nearestXterm({0x08, 0x08, 0x08}) == 232);  // the grey ramp, never the theme's 0-15

TEST(ArtFrame, ExactColoursWhereTheTerminalTakesThemElseTheNearestOfWhatItHas) {
    TerminalCapabilities direct;
    direct.directColour = true;
    VirtualTerminal exact(2, 3);
    exact.write(renderArtFrame(sample(), direct));
    EXPECT_EQ(exact.cellAt(1, 1).glyph, U'\u2588');
    EXPECT_EQ(exact.cellAt(1, 1).fgRgb, 0xF05050u);
    EXPECT_EQ(exact.cellAt(1, 1).bgRgb, 0x0000A0u);
    EXPECT_EQ(exact.cellAt(1, 2).bgRgb, 0x5555FFu);
    EXPECT_EQ(exact.cellAt(2, 3).glyph, U'\u263A');
    EXPECT_TRUE(exact.cellAt(2, 3).blink);

    VirtualTerminal sixteen(2, 3);
    sixteen.write(renderArtFrame(sample(), TerminalCapabilities{}));
    EXPECT_EQ(sixteen.cellAt(1, 1).fg, 9);   // PC 12, bright red
    EXPECT_EQ(sixteen.cellAt(1, 1).bg, 4);   // PC 1, blue
    EXPECT_EQ(sixteen.cellAt(1, 2).bg, 12);  // PC 9, a bright background
    EXPECT_EQ(sixteen.cellAt(2, 1).glyph, U' ');
    EXPECT_TRUE(sixteen.cellAt(2, 3).blink);

    TerminalCapabilities indexed;
    indexed.indexedColour = true;
    VirtualTerminal many(2, 3);
    many.write(renderArtFrame(sample(), indexed));
    EXPECT_EQ(many.cellAt(1, 1).fg, 203);
    EXPECT_EQ(many.cellAt(1, 1).bg, 19);
    EXPECT_EQ(many.cellAt(1, 2).fg, 15);  // the PC's own colours stay the terminal's
    EXPECT_EQ(many.cellAt(1, 2).bg, 12);

    TerminalCapabilities steady;
    steady.blinks = false;
    VirtualTerminal noBlink(2, 3);
    noBlink.write(renderArtFrame(sample(), steady));
    EXPECT_FALSE(noBlink.cellAt(2, 3).blink);
}

}  // namespace
