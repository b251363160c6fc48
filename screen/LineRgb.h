// The exact colours of the glyphs one display-file line shows, as runs:
// each holds from the glyph it starts at (glyphs count from 0 in the order
// the line writes them, its closing blank last) up to the next run's. A
// glyph before the first run, and every glyph of a line without runs, has
// none (its attribute's colours).
#pragma once

#include <cstdint>
#include <vector>

#include "screen/Rgb.h"

struct RgbRun {
    std::uint32_t from = 0;
    CellRgb colours;
    bool operator==(const RgbRun&) const = default;
};
using LineRgb = std::vector<RgbRun>;
