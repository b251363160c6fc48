// The cells of one output: rows of 80 cells, top row first. A page is a
// copy of the screen the viewer waited on (with or without its status row);
// a whole-file output is one tall page of every row that scrolled past.
#pragma once

#include <vector>

#include "screen/TextScreen.h"

struct Page {
    std::vector<Row> rows;
    // The exact colours of the cells, one entry a row, where the page has
    // any (their attributes hold the nearest PC colours); else empty.
    std::vector<RowRgb> rgb;
    // Bit 7 of an attribute selects a bright background (iCE colours), as
    // the viewer showed the page, instead of blink.
    bool brightBackgrounds = false;
};

// The screen's rows 1 to rows, or 1 to rows - 1 without the status row.
Page pageOf(const TextScreen& screen, bool withStatusRow);

// How an attribute shows on a page: PC colours 0-15 on both sides.
struct ShownColours {
    int foreground = 7;
    int background = 0;
    bool blinks = false;
};
inline ShownColours shownColours(const Page& page, std::uint8_t attribute) {
    ShownColours shown{attributeForeground(attribute), attributeBackground(attribute), attributeBlinks(attribute)};
    if (page.brightBackgrounds && shown.blinks) shown = {shown.foreground, shown.background + 8, false};
    return shown;
}
