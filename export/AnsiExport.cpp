// ANSI export of a page.
#include "export/AnsiExport.h"

#include "screen/Cp437.h"

namespace {

// ANSI colour numbers run red-green-blue in bit order, the PC's the other way.
constexpr int ansiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Cells up to the last one that a reset row would not show the same.
int shownWidth(const Page& page, const Row& row, const RowRgb* rgb) {
    int last = 0;
    for (int c = 0; c < screenColumns; ++c) {
        const Cell& cell = row.cells[c];
        bool exactBackground = rgb && rgb->cells[c].background;
        if (!cp437IsBlank(cell.ch) || shownColours(page, cell.attr).background != 0 || exactBackground) last = c + 1;
    }
    return last;
}

std::string rgbSide(int selector, Rgb c) {
    return ";" + std::to_string(selector) + ";2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b);
}

// The SGR of a cell in 24-bit colour from the reset state.
std::string trueColours(const ShownColours& shown, CellRgb exact) {
    std::string sgr = "\x1b[0";
    if (shown.blinks) sgr += ";5";
    sgr += rgbSide(38, exact.foreground ? unpackRgb(exact.foreground) : vgaPalette[static_cast<std::size_t>(shown.foreground)]);
    sgr += rgbSide(48, exact.background ? unpackRgb(exact.background) : vgaPalette[static_cast<std::size_t>(shown.background)]);
    return sgr + "m";
}

}  // namespace

std::string ansiColours(const ShownColours& shown) {
    std::string sgr = "\x1b[0";
    if (shown.foreground >= 8) sgr += ";1";
    if (shown.blinks) sgr += ";5";
    sgr += ";3";
    sgr += static_cast<char>('0' + ansiOfPc[shown.foreground & 7]);
    // A bright background has no eight-colour form; 100-107 is what
    // terminals take for it.
    sgr += shown.background >= 8 ? ";10" : ";4";
    sgr += static_cast<char>('0' + ansiOfPc[shown.background & 7]);
    sgr += 'm';
    return sgr;
}

std::string exportAnsi(const Page& page, GlyphEncoding glyphs, bool trueColour) {
    std::string out;
    // Only a page with exact colours has any to keep.
    trueColour = trueColour && !page.rgb.empty();
    for (std::size_t r = 0; r < page.rows.size(); ++r) {
        const Row& row = page.rows[r];
        const RowRgb* rgb = trueColour && r < page.rgb.size() ? &page.rgb[r] : nullptr;
        int width = shownWidth(page, row, rgb);
        int current = -1;
        int currentBackground = -1;
        std::string currentSgr;
        for (int c = 0; c < width; ++c) {
            const Cell& cell = row.cells[c];
            ShownColours shown = shownColours(page, cell.attr);
            if (trueColour) {
                CellRgb exact = rgb ? rgb->cells[static_cast<std::size_t>(c)] : CellRgb{};
                if (std::string sgr = trueColours(shown, exact); sgr != currentSgr) {
                    out += sgr;
                    currentSgr = std::move(sgr);
                    current = cell.attr;
                }
                appendGlyph(out, cell.ch, glyphs);
                continue;
            }
            // A blank shows only its background, so a change of foreground
            // alone is not worth a sequence there.
            bool change = cp437IsBlank(cell.ch) ? shown.background != currentBackground : cell.attr != current;
            if (change) {
                out += ansiColours(shown);
                current = cell.attr;
                currentBackground = shown.background;
            }
            appendGlyph(out, cell.ch, glyphs);
        }
        if (current >= 0) out += "\x1b[0m";
        out += "\r\n";
    }
    return out;
}
