// Comparison of a terminal's cells with the text screen model.
#include "tests/terminal/ScreenCompare.h"

#include <algorithm>

#include "screen/Cp437.h"
#include "platform/terminal/FrameDiff.h"

// Builds the attribute with the foreground in bits 0-3, the background in bits 4-6 and blink in
// bit 7. At sixteen colours, ANSI foreground 9 on background 4 gives 4 + 8 = 12 on 1, which is
// 0x1C. RGB colours, held as -2, are refused like default ones at every depth.
std::optional<std::uint8_t> pcAttributeOf(const ScreenCell& cell, ColourDepth colours) {
    int fg = 0, bg = 0;
    switch (colours) {
    case ColourDepth::sixteen:
        if (cell.fg < 0 || cell.bg < 0) return std::nullopt;
        fg = pcColourOfAnsi(cell.fg) + (cell.fg >= 8 ? 8 : 0);
        bg = pcColourOfAnsi(cell.bg);
        break;
    case ColourDepth::eight:
        // With eight colours brightness has to come from bold, so an index above 7 means the cell
        // was not drawn at this depth.
        if (cell.fg < 0 || cell.bg < 0 || cell.fg > 7 || cell.bg > 7) return std::nullopt;
        fg = pcColourOfAnsi(cell.fg) + (cell.bold ? 8 : 0);
        bg = pcColourOfAnsi(cell.bg);
        break;
    case ColourDepth::none:
        // Without colour the cell must still have both default colours; any colour that was set
        // yields nullopt and so shows up as a difference.
        if (cell.fg != -1 || cell.bg != -1) return std::nullopt;
        fg = cell.bold ? 15 : 7;
        bg = cell.reverse ? 7 : 0;
        break;
    }
    return static_cast<std::uint8_t>(fg | (bg << 4) | (cell.blink ? 0x80 : 0));
}

namespace {

// The no-break space counts as blank too, because it is what CP437 byte 255 maps to.
bool blankGlyph(char32_t g) { return g == U' ' || g == U'\u00A0'; }

std::string hex(int v) {
    const char* digits = "0123456789ABCDEF";
    return std::string{digits[(v >> 4) & 15], digits[v & 15]};
}

}  // namespace

std::string screenDifferences(const VirtualTerminal& terminal, const TextScreen& model, ColourDepth colours,
                              int limit) {
    TerminalCapabilities caps;
    caps.colours = colours;
    return screenDifferences(terminal, model, caps, limit);
}

std::string screenDifferences(const VirtualTerminal& terminal, const TextScreen& model,
                              const TerminalCapabilities& caps, int limit) {
    ColourDepth colours = caps.colours;
    std::string report;
    int found = 0;
    int rows = std::min(terminal.rows(), model.rows());
    int columns = std::min(terminal.columns(), screenColumns);
    // Both loops also stop at the limit, so a badly wrong screen gives a short report.
    for (int r = 1; r <= rows && found < limit; ++r) {
        for (int c = 1; c <= columns && found < limit; ++c) {
            const Cell& want = model.cell(r, c);
            ScreenCell got = terminal.cellAt(r, c);
            // The model's attribute is reduced for the same colour depth and blink ability first,
            // so that a loss the terminal cannot avoid is not reported.
            std::uint8_t wantAttr = renderedAttribute(want.attr, colours, caps.blinks);
            std::optional<std::uint8_t> gotAttr = pcAttributeOf(got, colours);
            bool same;
            if (cp437IsBlank(want.ch)) {
                // A blank shows no foreground, so a differing one is accepted. A cell without a
                // readable attribute never matches.
                same = blankGlyph(got.glyph) && gotAttr &&
                       attributeBackground(*gotAttr) == attributeBackground(wantAttr);
            } else {
                // An empty optional compares unequal to any value, so the right glyph in default
                // colours is still reported, with "default" as its attribute.
                same = got.glyph == cp437CodePoint(want.ch) && gotAttr == wantAttr;
            }
            if (same) continue;
            ++found;
            std::string shown;
            appendUtf8(shown, got.glyph);
            report += "row " + std::to_string(r) + " column " + std::to_string(c) + ": model byte " +
                      hex(want.ch) + " attr " + hex(wantAttr) + ", terminal '" + shown + "' attr " +
                      (gotAttr ? hex(*gotAttr) : std::string("default")) + "\n";
        }
    }
    return report;
}
