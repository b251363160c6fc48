// Copying a screen's rows into a page.
#include "export/Page.h"

// Screen rows count from 1, page rows from 0. One row with exact colours gives every row an entry,
// the others a default one.
Page pageOf(const TextScreen& screen, bool withStatusRow) {
    Page page;
    int last = withStatusRow ? screen.rows() : screen.rows() - 1;
    for (int r = 1; r <= last; ++r) page.rows.push_back(screen.row(r));
    for (int r = 1; r <= last; ++r) {
        const RowRgb* rgb = screen.rowRgb(r);
        if (!rgb) continue;
        page.rgb.resize(page.rows.size());
        page.rgb[static_cast<std::size_t>(r - 1)] = *rgb;
    }
    return page;
}

