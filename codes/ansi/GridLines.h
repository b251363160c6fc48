// An ANSI grid written out as lines of tokens that, shown by the viewer
// (each line followed by one blank, trailing blanks dropped, text wrapping
// at column 80), give the grid's cells back. A row that fills all 80
// columns runs on into the next row within one line; an empty row after it
// takes the blank that ends that line. A bell becomes a bell code where the
// line reaches the cell the cursor stood on when it rang. Exact colours of
// the grid's cells go beside each line as runs over its glyphs, since no
// code of the lines spells them. Places are grid rows and columns.
#pragma once

#include <string>
#include <vector>

#include "codes/Token.h"
#include "codes/Writer.h"
#include "codes/ansi/AnsiCanvas.h"
#include "screen/LineRgb.h"

namespace codes {

struct GridLine {
    std::string bytes;          // the glyphs the text tokens cover
    std::vector<Token> tokens;  // colour tokens cover no bytes
    std::vector<Place> places;  // the grid cell of each token
    std::vector<std::size_t> bellOffsets;  // of each bell token in order: its byte among those fed
    LineRgb rgb;  // empty unless the grid has exact colours
};

std::vector<GridLine> gridLines(const AnsiCanvas& canvas, std::vector<Warning>& warnings);

}  // namespace codes
