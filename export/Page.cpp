// Copying a screen's rows into a page.
#include "export/Page.h"

Page pageOf(const TextScreen& screen, bool withStatusRow) {
    Page page;
    int last = withStatusRow ? screen.rows() : screen.rows() - 1;
    for (int r = 1; r <= last; ++r) page.rows.push_back(screen.row(r));
    return page;
}

