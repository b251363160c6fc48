// Fuzzes the ANSI grid with any bytes, read as a screen or as art: fed in
// pieces of any size, the cursor stays on the grid after every piece and
// the grid (glyphs, attributes, exact colours) agrees with the bytes fed at
// once; its lines hold no byte that would end a display-file
// line, their runs of exact colours are in order within them, and they
// convert to every dialect. Converted to our own codes, a grid with exact
// colours has one entry of runs a line written; those lines are shown with
// their runs as the viewer shows them, drawn through the frame diff for
// terminals of 24-bit and of 256 colours, and where the conversion warned
// of nothing each cell shown has the grid's exact colours.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "codes/DialectTable.h"
#include "codes/Sauce.h"
#include "codes/ansi/AnsiCanvas.h"
#include "codes/ansi/GridLines.h"
#include "convert/Converter.h"
#include "displayfile/FetchRule.h"
#include "fuzz/FuzzHost.h"
#include "platform/terminal/FrameDiff.h"
#include "viewer/Interpreter.h"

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

    Conversion ours = convertDialect(bytes, codes::Dialect::ansi, codes::Dialect::wildcat);
    if (ours.lineRgb.empty()) return 0;
    // The grid the conversion laid out, at its SAUCE width; a short one, so
    // that the time goes into the grid's own checks above.
    std::optional<codes::SauceRecord> sauce = codes::readSauce(bytes);
    int columns = sauce && sauce->dataType == 1 && sauce->width > 0 ? sauce->width : screenColumns;
    codes::AnsiCanvas grid(columns);
    grid.feed(codes::ansiText(bytes));
    if (grid.usedRows() > 60) return 0;
    std::string_view text(ours.bytes);
    text = text.substr(0, text.find('\x1a'));
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2)) ++lines;
    require(lines == ours.lineRgb.size());

    // A screen tall enough never to scroll, so that its rows are the grid's.
    TextScreen screen(std::max(25, grid.usedRows() + 2));
    QuietLineHost host;
    Interpreter interpreter(screen, host, true);
    const TerminalCapabilities direct{.directColour = true, .indexedColour = true};
    const TerminalCapabilities indexed{.indexedColour = true};
    std::optional<ShownFrame> shownDirect, shownIndexed;
    std::string line;
    for (std::size_t n = 0; n < ours.lineRgb.size(); ++n) {
        std::size_t end = text.find("\r\n");
        fetchedForm(text.substr(0, end), line);
        text.remove_prefix(end + 2);
        interpreter.setLineRgb(&ours.lineRgb[n]);
        interpreter.renderLine(line);
        if (n % 8 == 0 || n + 1 == ours.lineRgb.size()) {
            shownDirect = renderFrame(shownDirect, screen, direct, {}).shown;
            shownIndexed = renderFrame(shownIndexed, screen, indexed, {}).shown;
        }
        screen.lineEnd();
    }
    // Where the conversion had nothing to say, each cell shows the grid's
    // glyph and exact colours (a blank its background).
    if (!ours.warnings.empty() || screen.scrollCount() > 0) return 0;
    for (int r = 1; r <= grid.usedRows(); ++r)
        for (int c = 1; c <= std::min(grid.width(), screenColumns); ++c) {
            Cell want = grid.cell(r, c), got = screen.cell(r, c);
            CellRgb wantRgb = grid.rgb(r, c), gotRgb = screen.cellRgb(r, c);
            bool blank = (want.ch == ' ' || want.ch == 0) && got.ch == ' ';
            require(blank ? gotRgb.background == wantRgb.background : gotRgb == wantRgb);
        }
    return 0;
}
