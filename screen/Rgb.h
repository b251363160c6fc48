// Colours as 8-bit RGB: the 16 of the VGA text mode by PC colour number
// (0 black ... 6 brown ... 15 bright white), the 256 of xterm's table by
// its index, and the nearest VGA colour of any RGB colour, for outputs that
// have only the 16.
#pragma once

#include <array>
#include <cstdint>

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

constexpr std::array<Rgb, 16> vgaPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// The PC colour (0..count-1) nearest to an RGB colour: the smallest sum of
// squared differences, the lower number on a tie. `count` 8 gives a
// background of the dark colours only.
constexpr int nearestVga(Rgb c, int count = 16) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        const Rgb& p = vgaPalette[static_cast<std::size_t>(i)];
        long dr = c.r - p.r, dg = c.g - p.g, db = c.b - p.b;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

// Entry n of xterm's 256 colours: 0-15 the ANSI colours (ANSI order, in
// their VGA shades), 16-231 a 6 x 6 x 6 cube, 232-255 a ramp of greys.
constexpr Rgb xtermColour(int n) {
    constexpr int ansiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (n < 16) return vgaPalette[static_cast<std::size_t>(ansiToPc[n & 7] + (n & 8))];
    if (n < 232) {
        constexpr std::uint8_t level[6] = {0, 95, 135, 175, 215, 255};
        n -= 16;
        return {level[n / 36], level[n / 6 % 6], level[n % 6]};
    }
    auto grey = static_cast<std::uint8_t>(8 + 10 * (n - 232));
    return {grey, grey, grey};
}

// The entry of xterm's 256 colours beyond the first 16 (whose shades a
// terminal's theme may change) nearest to an RGB colour.
constexpr int nearestXterm(Rgb c) {
    int best = 16;
    long bestDistance = -1;
    for (int n = 16; n < 256; ++n) {
        Rgb p = xtermColour(n);
        long dr = c.r - p.r, dg = c.g - p.g, db = c.b - p.b;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) best = n, bestDistance = d;
    }
    return best;
}

// A cell's exact colours where they are not its attribute's palette
// colours: 0 for none, else 0x01RRGGBB.
struct CellRgb {
    std::uint32_t foreground = 0;
    std::uint32_t background = 0;
    bool operator==(const CellRgb&) const = default;
};
constexpr std::uint32_t packRgb(Rgb c) { return 0x01000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b; }
constexpr Rgb unpackRgb(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}
