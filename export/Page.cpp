// Copying a screen's rows into a page, and the colours its attributes show.
#include "export/Page.h"

Page pageOf(const TextScreen& screen, bool withStatusRow) {
    Page page;
    int last = withStatusRow ? screen.rows() : screen.rows() - 1;
    for (int r = 1; r <= last; ++r) page.rows.push_back(screen.row(r));
    return page;
}

ShownColours shownColours(const Page& page, std::uint8_t attribute) {
    ShownColours shown{attributeForeground(attribute), attributeBackground(attribute), attributeBlinks(attribute)};
    if (page.brightBackgrounds && shown.blinks) shown = {shown.foreground, shown.background + 8, false};
    return shown;
}
