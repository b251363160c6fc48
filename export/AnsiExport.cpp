// ANSI export of a page.
#include "export/AnsiExport.h"

#include "screen/Cp437.h"

namespace {

// ANSI colour numbers run red-green-blue in bit order, the PC's the other way.
constexpr int ansiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Cells up to the last one that a reset row would not show the same.
int shownWidth(const Row& row) {
    int last = 0;
    for (int c = 0; c < screenColumns; ++c) {
        const Cell& cell = row.cells[c];
        if (!cp437IsBlank(cell.ch) || attributeBackground(cell.attr) != 0) last = c + 1;
    }
    return last;
}

}  // namespace

std::string ansiAttribute(std::uint8_t attribute) {
    std::string sgr = "\x1b[0";
    if (attributeForeground(attribute) >= 8) sgr += ";1";
    if (attributeBlinks(attribute)) sgr += ";5";
    sgr += ";3";
    sgr += static_cast<char>('0' + ansiOfPc[attributeForeground(attribute) & 7]);
    sgr += ";4";
    sgr += static_cast<char>('0' + ansiOfPc[attributeBackground(attribute)]);
    sgr += 'm';
    return sgr;
}

std::string exportAnsi(const Page& page) {
    std::string out;
    for (const Row& row : page.rows) {
        int width = shownWidth(row);
        int current = -1;
        for (int c = 0; c < width; ++c) {
            const Cell& cell = row.cells[c];
            // A blank shows only its background, so a change of foreground
            // alone is not worth a sequence there.
            bool change = cp437IsBlank(cell.ch)
                              ? current < 0 || attributeBackground(cell.attr) != attributeBackground(static_cast<std::uint8_t>(current))
                              : cell.attr != current;
            if (change) {
                out += ansiAttribute(cell.attr);
                current = cell.attr;
            }
            out += cp437Glyph(cell.ch);
        }
        if (current >= 0) out += "\x1b[0m";
        out += "\r\n";
    }
    return out;
}
