// The cells of one output: rows of 80 cells, top row first. A page is a
// copy of the screen the viewer waited on (with or without its status row);
// a whole-file output is one tall page of every row that scrolled past.
#pragma once

#include <vector>

#include "screen/TextScreen.h"

struct Page {
    std::vector<Row> rows;
};

// The screen's rows 1 to rows, or 1 to rows - 1 without the status row.
Page pageOf(const TextScreen& screen, bool withStatusRow);
