// Fuzzes the ANSI grid with any bytes, read as a screen or as art: fed in
// pieces of any size, the cursor stays on the grid after every piece and
// the grid (glyphs, attributes, exact colours) agrees with the bytes fed at
// once; its lines hold no byte that would end a display-file
// line, their runs of exact colours are in order within them, and they
// convert to every dialect.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codes/DialectTable.h"
#include "codes/ansi/AnsiCanvas.h"
#include "codes/ansi/GridLines.h"
#include "convert/Converter.h"
#include "fuzz/FuzzHost.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first byte chooses the width (as a SAUCE record may) and the
    // reading, the second the size of the pieces.
    int width = 1 + data[0] % 120;
    auto reading = data[0] & 0x80 ? codes::AnsiReading::art : codes::AnsiReading::screen;
    std::size_t piece = 1 + data[1] % 16;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

    codes::AnsiCanvas whole(width, reading);
    whole.feed(bytes);
    codes::AnsiCanvas pieces(width, reading);
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        pieces.feed(bytes.substr(at, piece));
        require(pieces.cursorRow() >= 1 && pieces.cursorRow() <= pieces.rowLimit());
        require(pieces.cursorColumn() >= 1 && pieces.cursorColumn() <= width);
    }
    require(whole.usedRows() == pieces.usedRows());
    for (int r = 1; r <= whole.usedRows(); ++r)
        for (int c = 1; c <= width; ++c)
            require(whole.cell(r, c) == pieces.cell(r, c) && whole.rgb(r, c) == pieces.rgb(r, c));

    std::vector<codes::Warning> warnings;
    for (const codes::GridLine& line : codes::gridLines(whole, warnings)) {
        for (char b : line.bytes) require(b != '\r' && b != '\0' && b != '\x1a');
        // Runs of exact colours only where the grid has them, in glyph order,
        // none past the line's closing blank.
        require(whole.anyRgb() || line.rgb.empty());
        for (std::size_t i = 0; i < line.rgb.size(); ++i)
            require(line.rgb[i].from <= line.bytes.size() && (i == 0 || line.rgb[i - 1].from < line.rgb[i].from));
    }
    for (codes::Dialect to : codes::allDialects) convertDialect(bytes, codes::Dialect::ansi, to);
    return 0;
}
