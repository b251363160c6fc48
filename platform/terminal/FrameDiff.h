// The bytes that turn what the terminal shows into the next frame of the
// text screen: a pure function of the two, so that it can be tested without
// a terminal. Only changed cells are drawn, the text window's scrolling is
// replayed with the terminal's scrolling region (on a terminal without one,
// by scrolling the whole screen when the window is all of it but the status
// row, else by redrawing the rows that changed), colour sequences come only
// where the colour changes and cursor moves are kept short. Blink is never
// sent to a terminal that cannot blink: such cells show steady in their
// colours. Cells in exact colours are sent in them where the terminal takes
// 24-bit colour, as the nearest of xterm's 256 where it takes those, else in
// their attribute's colours like any other. Rows and columns count from 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/TerminalCapabilities.h"
#include "screen/TextScreen.h"

// How the terminal is to show the PC's colours and characters: options of
// the presenter, chosen on the command line or by a file's own record.
enum class Palette {
    terminal,  // the terminal's own 16 colours (its theme may repaint them)
    vga,       // the VGA's RGB values, where the terminal takes 24-bit colour
};
struct FrameOptions {
    // Attribute bit 7 as a bright background (backgrounds 8-F) instead of blink.
    bool brightBackgrounds = false;
    Palette palette = Palette::terminal;
    // Glyphs sent as their CP437 bytes instead of UTF-8, for a CP437 terminal.
    bool cp437Bytes = false;
    bool operator==(const FrameOptions&) const = default;
};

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
    CellRgb penRgb;                   // and its exact colours (see shownRgb)
    // Exact colours shown, one entry a model row, once a cell was drawn in
    // them (empty before); a row without any has none.
    std::vector<std::optional<RowRgb>> rgb;
    int regionTop = 0;                // 0: no scrolling region set
    int regionBottom = 0;
};

struct FrameUpdate {
    std::string bytes;
    ShownFrame shown;
};

// Without a previous frame (or after a resize) the screen is repainted whole.
// A previous frame must have been drawn with the same options.
FrameUpdate renderFrame(const std::optional<ShownFrame>& previous, const TextScreen& next,
                        const TerminalCapabilities& caps, TerminalSize size, const FrameOptions& options = {});

// The attribute as the terminal can show it: on a monochrome terminal only
// bright/normal, reverse (background 7) or not, and blink remain. Without
// `bit7Shown` (a terminal that cannot blink, bit 7 not taken as a bright
// background) bit 7 is dropped.
std::uint8_t renderedAttribute(std::uint8_t attr, ColourDepth colours, bool bit7Shown = true);
// The exact colours of a cell as the terminal shows them beside its
// rendered attribute: none where it has neither 24-bit nor 256 colours, and
// on one of 256 none for a side that is its attribute's own VGA colour
// (that side goes in the terminal's 16 as any other).
CellRgb shownRgb(CellRgb colours, std::uint8_t renderedAttr, const TerminalCapabilities& caps, const FrameOptions& options);
// Whether bit 7 of an attribute shows on this terminal with these options.
bool bit7Shown(const TerminalCapabilities& caps, const FrameOptions& options);

// The sequence that drops a scrolling region, for giving the terminal back
// or starting over; nothing for a terminal that cannot set one.
std::string_view regionReset(const TerminalCapabilities& caps);

// The ANSI colour number (0-7) of a PC colour (0-7).
int ansiColour(int pcColour);
// The VGA's colour for a PC colour (0-15) as 0xRRGGBB.
std::uint32_t vgaRgb(int pcColour);
