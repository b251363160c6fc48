// ANSI export of a page.
#include "export/AnsiExport.h"

#include "screen/Cp437.h"

namespace {

// ANSI colour numbers run red-green-blue in bit order, the PC's the other way.
constexpr int ansiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Cells up to the last one that a reset row would not show the same.
int shownWidth(const Page& page, const Row& row) {
    int last = 0;
    for (int c = 0; c < screenColumns; ++c) {
        const Cell& cell = row.cells[c];
        if (!cp437IsBlank(cell.ch) || shownColours(page, cell.attr).background != 0) last = c + 1;
    }
    return last;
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

std::string exportAnsi(const Page& page, GlyphEncoding glyphs) {
    std::string out;
    for (const Row& row : page.rows) {
        int width = shownWidth(page, row);
        int current = -1;
        int currentBackground = -1;
        for (int c = 0; c < width; ++c) {
            const Cell& cell = row.cells[c];
            ShownColours shown = shownColours(page, cell.attr);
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
