// Rows of the grid into lines. The viewer draws a line's closing blank in
// the colour the line ends in, and fills a row that scrolls in with that
// colour too. Where the row's last cell is a blank, the closing blank stands
// for it, so the line ends in the colour it had when it was written;
// otherwise a line that ends in another colour than light grey on black
// ends with a change back to it, which also keeps blanks at its end from
// being dropped. A blank row end in an exact background counts as drawn,
// and ends its line with that change back too.
#include "codes/ansi/GridLines.h"

#include <algorithm>
#include <limits>

#include "codes/ScanHelpers.h"

namespace codes {

namespace {
// The longest line a display file can hold, and what one row may add to it.
constexpr std::size_t longestLine = 65521;
constexpr std::size_t worstRowCost = 17 * screenColumns + 16;

// Whether a cell holds anything but a blank light grey on black.
bool cellUsed(const AnsiCanvas& canvas, int row, int column) {
    return !(canvas.cell(row, column) == AnsiCanvas::blank) || canvas.colourSetBefore(row, column) ||
           canvas.rgb(row, column).background;
}

// The last column holding anything, 0 for none.
int lastUsedColumn(const AnsiCanvas& canvas, int row, int columns) {
    for (int c = columns; c >= 1; --c)
        if (cellUsed(canvas, row, c)) return c;
    return 0;
}

struct LineMaker {
    GridLine line;
    std::uint8_t attribute = defaultAttribute;
    bool exact = false;  // the grid has exact colours: the line keeps runs of them
    CellRgb rgb;         // the exact colours of the line's last glyph
    std::vector<AnsiCanvas::Bell> bells;  // by cell, then in the order they rang
    std::size_t bellsDone = 0;

    // The bells that rang with the cursor before cell `at` (in an earlier
    // row, or at or before its column), where the line has got to.
    void bellsUpTo(Place at) {
        for (; bellsDone < bells.size(); ++bellsDone) {
            const AnsiCanvas::Bell& bell = bells[bellsDone];
            if (bell.cell.line > at.line || (bell.cell.line == at.line && bell.cell.column > at.column)) break;
            line.tokens.push_back(controlToken(line.bytes.size(), 0, Control::bell));
            line.places.push_back(bell.cell);
            line.bellOffsets.push_back(bell.offset);
        }
    }

    void colour(std::uint8_t to, Place at) {
        Token t = colourToken(line.bytes.size(), 0, ColourChange::Op::attribute, to);
        line.tokens.push_back(t);
        line.places.push_back(at);
        attribute = to;
    }
    // The glyph about to be written (or the closing blank) is in `colours`.
    void exactColours(CellRgb colours) {
        if (!exact || colours == rgb) return;
        line.rgb.push_back({static_cast<std::uint32_t>(line.bytes.size()), colours});
        rgb = colours;
    }
    void glyph(std::uint8_t ch, Place at) {
        // One text token a run of glyphs.
        if (!line.tokens.empty() && line.tokens.back().kind == TokenKind::text &&
            line.tokens.back().offset + line.tokens.back().length == line.bytes.size()) {
            ++line.tokens.back().length;
        } else {
            line.tokens.push_back(makeToken(TokenKind::text, line.bytes.size(), 1));
            line.places.push_back(at);
        }
        line.bytes.push_back(static_cast<char>(ch));
    }
    // Writes cells 1..last of row r; true when the line's closing blank
    // can stand for the last of them. With `endHere` the last cell is
    // written as a blank in its colour, which the closing blank stands for.
    bool row(const AnsiCanvas& canvas, int r, int last, std::vector<Warning>& warnings, bool endHere = false) {
        bool nulSeen = false;
        for (int c = 1; c <= last; ++c) {
            Cell cell = canvas.cell(r, c);
            bellsUpTo({r, c});
            bool forced = endHere && c == last;
            if (forced) cell.ch = ' ';
            // Blanks at the very end of a line are dropped, so the one
            // before the closing blank must not be one, unless a colour
            // change stands between them.
            bool code = forced || cell.attr != attribute || canvas.colourSetBefore(r, c);
            bool closingBlank = c == last && cell.ch == ' ' &&
                                (code || c == 1 || canvas.cell(r, c - 1).ch != ' ');
            if (code) colour(cell.attr, {r, c});
            exactColours(canvas.rgb(r, c));
            if (closingBlank) return true;
            if (cell.ch == 0 && !nulSeen) {
                nulSeen = true;
                warnings.push_back({{r, c}, "byte 00 cannot stand in a display-file line; written as a blank, which looks the same"});
            }
            glyph(cell.ch == 0 ? ' ' : cell.ch, {r, c});
        }
        return false;
    }
    // What the line may take when written: a byte a glyph, and more than
    // any dialect spends on a code for each token.
    std::size_t cost() const { return line.bytes.size() + 16 * line.tokens.size(); }
    void closeLine(std::vector<GridLine>& lines, Place at, bool blankTaken = false) {
        bellsUpTo({at.line, std::numeric_limits<int>::max()});
        if (!blankTaken && (attribute != defaultAttribute || rgb != CellRgb{})) colour(defaultAttribute, at);
        if (!blankTaken) exactColours({});
        lines.push_back(std::move(line));
        line = GridLine{};
        rgb = {};
    }
};
}  // namespace

std::vector<GridLine> gridLines(const AnsiCanvas& canvas, std::vector<Warning>& warnings) {
    std::vector<GridLine> lines;
    const int used = canvas.usedRows();
    const int columns = std::min(canvas.width(), screenColumns);
    LineMaker maker;
    maker.exact = canvas.anyRgb();
    maker.bells = canvas.bells();
    std::stable_sort(maker.bells.begin(), maker.bells.end(),
                     [](const AnsiCanvas::Bell& a, const AnsiCanvas::Bell& b) {
                         return a.cell.line != b.cell.line ? a.cell.line < b.cell.line : a.cell.column < b.cell.column;
                     });
    if (canvas.clearedFirst()) {
        maker.line.tokens.push_back(controlToken(0, 0, Control::clearScreen));
        maker.line.places.push_back({1, 1});
    }
    for (int r = 1; r <= used; ++r) {
        if (canvas.width() > screenColumns && lastUsedColumn(canvas, r, canvas.width()) > screenColumns) {
            int beyond = screenColumns + 1;
            while (!cellUsed(canvas, r, beyond)) ++beyond;
            warnings.push_back({{r, beyond}, "the art is " + std::to_string(canvas.width()) +
                                                 " columns wide; what stands beyond column 80 is cut"});
        }
        int last = lastUsedColumn(canvas, r, columns);
        // Full rows run on in one line; before the line grows longer than
        // a line can be, one of them gives up its last cell to end it.
        bool endHere = last == screenColumns && maker.cost() + worstRowCost > longestLine;
        if (endHere && canvas.cell(r, last).ch != ' ')
            warnings.push_back({{r, last},
                                "rows filling all 80 columns run on too long for one display-file line; "
                                "the last cell of this row is written as a blank to end it"});
        bool blankTaken = maker.row(canvas, r, last, warnings, endHere);
        // A closing blank in column 80 leaves the cursor there until the
        // line end, so that row takes no more room than a shorter one.
        if (blankTaken || last < screenColumns) {
            maker.closeLine(lines, {r, last + 1}, blankTaken);
            continue;
        }
        // A full row: the text wraps by itself into the next row.
        if (r == used) {
            maker.closeLine(lines, {r, last});
        } else if (lastUsedColumn(canvas, r + 1, columns) == 0) {
            ++r;
            maker.closeLine(lines, {r, 1});
        }
    }
    // Bells rung below the art come after it, on a line of their own.
    maker.bellsUpTo({AnsiCanvas::maxRows + 1, 1});
    if (!maker.line.tokens.empty()) maker.closeLine(lines, {used + 1, 1});
    return lines;
}

}  // namespace codes
