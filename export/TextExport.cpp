// Plain-text export of a page.
#include "export/TextExport.h"

#include "screen/Cp437.h"

namespace {

// A count of cells, not an index: ink in columns 0 and 5 gives 6, with the blanks between kept. An
// all-blank row gives 0 and becomes an empty line.
int lastInked(const Row& row) {
    int last = 0;
    for (int c = 0; c < screenColumns; ++c) {
        if (!cp437IsBlank(row.cells[c].ch)) last = c + 1;
    }
    return last;
}

}  // namespace

std::string exportText(const Page& page, GlyphEncoding glyphs) {
    std::string out;
    for (const Row& row : page.rows) {
        int width = lastInked(row);
        for (int c = 0; c < width; ++c) appendGlyph(out, row.cells[c].ch, glyphs);
        out += '\n';
    }
    return out;
}
