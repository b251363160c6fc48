// The art frame painter: plain ECMA-48 and the 24-bit colour sequences of
// ITU T.416; the colours of a run of cells are sent once.
#include "platform/terminal/ArtFrame.h"

#include <algorithm>

#include "screen/Cp437.h"

namespace {

// Starts with a semicolon, so out must already hold a parameter: selector 38 with 255, 128, 0
// appends ;38;2;255;128;0.
void appendRgb(std::string& out, int selector, Rgb c) {
    out += ';';
    out += std::to_string(selector);
    out += ";2;";
    out += std::to_string(c.r);
    out += ';';
    out += std::to_string(c.g);
    out += ';';
    out += std::to_string(c.b);
}

// The SGR parameters of a cell, after a reset (0).
std::string penOf(const ArtScreenCell& cell, const TerminalCapabilities& caps) {
    // Starting from a reset makes the result complete in itself, so renderArtFrame can compare two
    // pens as strings and needs no codes that switch bold or blink off.
    std::string pen = "0";
    int fg = cell.foreground, bg = cell.background;
    if (cell.blinks && caps.blinks) pen += ";5";
    if (caps.colours == ColourDepth::none) {
        if ((bg & 7) == 7) pen += ";7";
        if (fg >= 8) pen += ";1";
        return pen;
    }
    if (caps.directColour) {
        appendRgb(pen, 38, cell.foregroundRgb);
        appendRgb(pen, 48, cell.backgroundRgb);
        return pen;
    }
    if (caps.colours == ColourDepth::eight) {
        if (fg >= 8) pen += ";1";
        // Bright foregrounds become bold plus the dark colour, and bright backgrounds lose their
        // brightness: foreground 12 gives 1 and 31, background 12 gives 41.
        pen += ';' + std::to_string(30 + ansiColour(fg & 7)) + ';' + std::to_string(40 + ansiColour(bg & 7));
        return pen;
    }
    // The terminal's own 16 where the cell's colours are the PC's.
    if (caps.indexedColour && cell.foreground256) pen += ";38;5;" + std::to_string(cell.foreground256);
    else pen += ';' + std::to_string(fg < 8 ? 30 + ansiColour(fg) : 90 + ansiColour(fg - 8));
    // Index 0 means no index was chosen, and the side falls back to the 16 colours: background 9
    // becomes 100 + 4 = 104.
    if (caps.indexedColour && cell.background256) pen += ";48;5;" + std::to_string(cell.background256);
    else pen += ';' + std::to_string(bg < 8 ? 40 + ansiColour(bg) : 100 + ansiColour(bg - 8));
    return pen;
}

}  // namespace

std::string renderArtFrame(const ArtGrid& frame, const TerminalCapabilities& caps, const FrameOptions& options,
                           std::optional<TerminalSize> size) {
    std::string out = "\x1b[?25l";
    std::string pen;
    int rows = size ? std::min(size->rows, frame.height) : frame.height;
    int columns = size ? std::min(size->columns, frame.width) : frame.width;
    bool wider = size && size->columns > frame.width;
    for (int r = 1; r <= rows; ++r) {
        // An absolute move for each row needs no line feed, which would scroll at the bottom, and
        // does not depend on where a full row leaves the cursor.
        out += "\x1b[" + std::to_string(r) + "H";
        for (int c = 1; c <= columns; ++c) {
            const ArtScreenCell& cell = frame.at(r, c);
            // The pen starts empty while penOf gives at least 0, so the first cell sends its
            // colours whatever the terminal had set before.
            if (std::string want = penOf(cell, caps); want != pen) {
                out += "\x1b[" + want + "m";
                pen = std::move(want);
            }
            if (options.cp437Bytes) out += static_cast<char>(cp437TerminalByte(cell.glyph));
            else out += cp437Glyph(cell.glyph);
        }
        if (wider) {
            // The reset comes before the erase because many terminals fill erased cells with the
            // current background. The pen then has to record it, or the next row would skip
            // colours it needs.
            out += "\x1b[0m\x1b[K";
            pen = "0";
        }
    }
    out += "\x1b[0m";
    return out;
}
