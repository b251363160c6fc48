// The bytes that turn what the terminal shows into the next frame of the
// text screen: a pure function of the two, so that it can be tested without
// a terminal. Only changed cells are drawn, the text window's scrolling is
// replayed with the terminal's scrolling region, colour sequences come only
// where the colour changes and cursor moves are kept short. Rows and
// columns count from 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/TerminalCapabilities.h"
#include "screen/TextScreen.h"

struct TerminalSize {
    int rows = 25;
    int columns = screenColumns;
    bool operator==(const TerminalSize&) const = default;
};

// What the terminal shows, as far as the presenter knows. Cell attributes
// are as rendered (see renderedAttribute), so cells that look the same
// compare equal.
struct ShownFrame {
    TerminalSize size;
    std::vector<Row> rows;       // one per model row
    std::vector<bool> rowKnown;  // false: redraw every cell of the row
    int windowTop = 1;
    int windowBottom = 1;
    std::uint64_t scrollCount = 0;
    int cursorRow = 1;
    int cursorColumn = 1;        // 0: not known (after the last column)
    std::optional<bool> cursorVisible;
    std::optional<std::uint8_t> pen;  // the attribute the current SGR state draws
    int regionTop = 0;                // 0: no scrolling region set
    int regionBottom = 0;
};

struct FrameUpdate {
    std::string bytes;
    ShownFrame shown;
};

// Without a previous frame (or after a resize) the screen is repainted whole.
FrameUpdate renderFrame(const std::optional<ShownFrame>& previous, const TextScreen& next,
                        const TerminalCapabilities& caps, TerminalSize size);

// The attribute as the terminal can show it: on a monochrome terminal only
// bright/normal, reverse (background 7) or not, and blink remain.
std::uint8_t renderedAttribute(std::uint8_t attr, ColourDepth colours);

// The ANSI colour number (0-7) of a PC colour (0-7).
int ansiColour(int pcColour);
