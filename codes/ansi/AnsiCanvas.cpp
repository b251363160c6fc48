// The ANSI grid: text, CR, LF, backspace, tab and bell; ESC [ sequences for
// colours (SGR, with 256 and 24-bit colours, and the art editors' ESC [
// 0;R;G;B t for the background and 1;R;G;B t for the foreground), cursor
// moves and positions, save and restore, and erasing. Unknown sequences are
// skipped; everything else is a glyph. Writing past the last column wraps
// at once, as ANSI.SYS does.
#include "codes/ansi/AnsiCanvas.h"

#include <algorithm>

#include "codes/ScanHelpers.h"

namespace codes {

namespace {
// Keeps the arithmetic on parameters within int: the largest step is 9999 * 10 + 9, and a row plus
// such a count still fits.
constexpr int valueLimit = 9999;
// The height that ESC [2J fills with the pen's colour; the grid itself may grow far taller.
constexpr int screenRows = 25;
// Art grows as tall as ansilove draws it: the million pixel rows libpng
// takes, at 80 columns; wider art has as many cells.
constexpr int artCells = 1000000 / 16 * screenColumns;

// Parameters reach 9999, and a bare cast would wrap: 300 would become 44 instead of 255.
std::uint8_t channel(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }
}  // namespace

// The row limit divides by the clamped width_, so width_ must be initialised before it and is at
// least 1. For art 80 columns wide the cells allow 62500 rows, at 160 columns 31250.
AnsiCanvas::AnsiCanvas(int width, AnsiReading reading)
    : width_(std::clamp(width, 1, maxWidth)),
      reading_(reading),
      rowLimit_(reading == AnsiReading::art ? std::max(maxRows, artCells / width_) : maxRows) {}

// Rows and columns count from 1. The grid grows by whole rows up to the one asked for, which may
// move the cells, so a pointer from an earlier call must not be kept across this one.
Cell* AnsiCanvas::at(int row, int column) {
    std::size_t needed = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
    if (cells_.size() < needed) {
        // The cells, colour marks and origins stay the same length, as one index serves them all.
        // The exact colours join them once some have been painted.
        cells_.resize(needed, blank);
        colourSet_.resize(needed, false);
        origins_.resize(needed, 0);
        if (!rgb_.empty()) rgb_.resize(needed);
    }
    return &cells_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column - 1)];
}

// Reading past the grid gives a blank and does not grow it. The combined index alone is checked,
// so the column must lie within 1 to width_.
Cell AnsiCanvas::cell(int row, int column) const {
    std::size_t index = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column - 1);
    return index < cells_.size() ? cells_[index] : blank;
}

CellRgb AnsiCanvas::rgb(int row, int column) const {
    std::size_t index = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column - 1);
    return index < rgb_.size() ? rgb_[index] : CellRgb{};
}

// Origins are stored one higher than the byte offset, which leaves 0 to mean that nothing was
// painted here.
std::optional<std::size_t> AnsiCanvas::origin(int row, int column) const {
    std::size_t index = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column - 1);
    if (index >= origins_.size() || origins_[index] == 0) return std::nullopt;
    return origins_[index] - 1;
}

bool AnsiCanvas::colourSetBefore(int row, int column) const {
    std::size_t index = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column - 1);
    return index < colourSet_.size() && colourSet_[index];
}

// Searches back from the end for a cell that differs from a blank or carries a colour mark. At
// width 80, index 165 gives 165 / 80 + 1 = row 3; an empty grid gives 0.
int AnsiCanvas::usedRows() const {
    for (std::size_t i = cells_.size(); i > 0; --i)
        if (!(cells_[i - 1] == blank) || colourSet_[i - 1]) return static_cast<int>((i - 1) / static_cast<std::size_t>(width_)) + 1;
    return 0;
}

// Derives attribute_ from the pen's separate settings, so it must run after they change and before
// the next cell is painted.
void AnsiCanvas::penChanged() {
    // A side in an exact colour takes its nearest PC colour; bright applies
    // to a palette colour only.
    std::uint32_t front = foregroundRgb_, back = backgroundRgb_;
    int f = pcColourOfAnsi(foreground_), b = pcColourOfAnsi(background_);
    // The sides are swapped before bright is added, so bright lights the colour shown in front,
    // not the one that reverse moved behind.
    if (reverse_) std::swap(f, b), std::swap(front, back);
    // A packed colour of 0 means that no exact colour is set. The front may take any of 16
    // colours, the back one of 8, because the top bit of the attribute is the blink.
    f = front ? nearestForeground_.of(front, 16) : f | (bright_ ? 0x08 : 0);
    b = back ? nearestBackground_.of(back, 8) : b;
    // Front in bits 0 to 3, back in bits 4 to 6, blink in bit 7: front 12 on back 1 is 0x1C, and
    // 0x9C when blinking.
    attribute_ = static_cast<std::uint8_t>(f | (b << 4) | (blink_ ? 0x80 : 0));
}

// A small cache: the top five bits of the product pick one of 32 slots, and another colour in the
// slot replaces the old one. The count is not part of the key, so one cache must be used with one
// count.
int AnsiCanvas::NearestColours::of(std::uint32_t colour, int count) {
    std::size_t slot = (colour * 0x9E3779B1u) >> 27;
    if (colours[slot] != colour) {
        colours[slot] = colour;
        nearest[slot] = static_cast<std::uint8_t>(nearestVga(unpackRgb(colour), count));
    }
    return nearest[slot];
}

// Swapped under reverse just as in penChanged, so the exact colours and the attribute describe the
// same sides.
CellRgb AnsiCanvas::penRgb() const {
    return reverse_ ? CellRgb{backgroundRgb_, foregroundRgb_} : CellRgb{foregroundRgb_, backgroundRgb_};
}

// The cell must come from the latest call of at(), since its index is worked out from the pointer.
void AnsiCanvas::paint(Cell* cell, Cell value, CellRgb colours) {
    *cell = value;
    std::size_t i = indexOf(cell);
    // Exact colours take up no memory until one is used. From then on each painted cell stores its
    // own, even an empty pair, so that an older exact colour does not show through.
    if (colours != CellRgb{} && rgb_.empty()) rgb_.resize(cells_.size());
    if (!rgb_.empty()) rgb_[i] = colours;
    origins_[i] = static_cast<std::uint32_t>(current_ + 1);
}

// Moves down without touching the column; callers that start a new line set column 1 themselves.
// At the limit the row stays and the overflow is noted.
void AnsiCanvas::lineFeed() {
    if (row_ < rowLimit_) {
        ++row_;
    } else {
        overflowed_ = true;
    }
}

void AnsiCanvas::put(std::uint8_t glyph) {
    Cell* cell = at(row_, column_);
    paint(cell, Cell{glyph, attribute()}, penRgb());
    // Marks the first glyph after a colour sequence, even one that left the attribute as it was;
    // the pending flag is then used up.
    colourSet_[indexOf(cell)] = colourPending_;
    colourPending_ = false;
    written_ = true;
    drawnRows_ = std::max(drawnRows_, row_);
    if (column_ < width_) {
        ++column_;
    } else {
        // A glyph in the last column moves the position to the next row at once. On the last
        // allowed row it returns to column 1 of that same row, so later glyphs overwrite it.
        column_ = 1;
        lineFeed();
    }
}

// Compares the grid with what ESC [2J would leave: the first 25 rows in the pen's colour (2000
// cells at width 80), blanks below. An empty grid loses nothing.
bool AnsiCanvas::wipesSomething() const {
    Cell cleared{' ', attribute()};
    std::size_t screen = static_cast<std::size_t>(screenRows) * static_cast<std::size_t>(width_);
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (!(cells_[i] == (i < screen ? cleared : blank))) return true;
    return false;
}

// Both ends are included and the area runs in reading order: the first row from its column, the
// last up to its column, rows between in full width.
void AnsiCanvas::erase(int fromRow, int fromColumn, int toRow, int toColumn) {
    Cell cleared{' ', attribute()};
    CellRgb colours{0, penRgb().background};
    for (int r = fromRow; r <= toRow; ++r) {
        int first = r == fromRow ? fromColumn : 1;
        int last = r == toRow ? toColumn : width_;
        // Leaving the whole function from inside is right because the grid holds whole rows: once
        // a row lies beyond it, so do the later ones.
        for (int c = first; c <= last; ++c) {
            // Cells never reached stay blank without growing the grid.
            if (cleared == blank && colours == CellRgb{} &&
                static_cast<std::size_t>(r) * static_cast<std::size_t>(width_) > cells_.size())
                return;
            Cell* cell = at(r, c);
            paint(cell, cleared, colours);
            colourSet_[indexOf(cell)] = false;
        }
    }
}

// An empty parameter is stored as -1 and reads like one not given: ESC [;5H means row 1, column 5.
// A written 0 is returned as 0, so callers that need at least 1 raise it.
int AnsiCanvas::parameter(std::size_t i, int missing) const {
    if (i >= parameters_.size() || parameters_[i] < 0) return missing;
    return parameters_[i];
}

// Returns how many parameters the colour takes, counting the 38 or 48 at i: 3 for "38;5;196", 5
// for "38;2;R;G;B". It is at least 1, which keeps the caller's loop moving. A colour cut short
// leaves `into` unchanged.
std::size_t AnsiCanvas::extendedColour(std::size_t i, std::uint32_t& into) const {
    int kind = parameter(i + 1, 0);
    if (kind == 5 && i + 2 < parameters_.size()) {
        into = packRgb(xtermColour(std::clamp(parameter(i + 2, 0), 0, 255)));
        return 3;
    }
    if (kind == 2 && i + 4 < parameters_.size()) {
        into = packRgb({channel(parameter(i + 2, 0)), channel(parameter(i + 3, 0)), channel(parameter(i + 4, 0))});
        return 5;
    }
    // Cut short: what is left belongs to it; another kind: the 38 or 48
    // alone is dropped.
    return kind == 5 || kind == 2 ? parameters_.size() - i : 1;
}

void AnsiCanvas::selectGraphics() {
    if (parameters_.empty()) parameters_.push_back(0);
    // The step is made inside, since an extended colour takes several parameters; its numbers must
    // not be read as codes, such as the 5 as blink.
    for (std::size_t i = 0; i < parameters_.size();) {
        // An empty parameter counts as 0, so ESC [;1m resets and then sets bright.
        int p = std::max(parameters_[i], 0);
        if (p == 38 || p == 48) {
            i += extendedColour(i, p == 38 ? foregroundRgb_ : backgroundRgb_);
            continue;
        }
        ++i;
        if (p == 0) {
            foreground_ = 7;
            background_ = 0;
            bright_ = blink_ = reverse_ = false;
            foregroundRgb_ = backgroundRgb_ = 0;
        } else if (p == 1) {
            bright_ = true;
        } else if (p == 5 || p == 6) {
            blink_ = true;
        } else if (p == 7) {
            reverse_ = true;
        } else if (p == 22) {
            bright_ = false;
        } else if (p == 25) {
            blink_ = false;
        } else if (p == 27) {
            reverse_ = false;
        } else if ((p >= 30 && p <= 37) || p == 39) {
            foreground_ = p == 39 ? 7 : p - 30;
            // The exact colour wins over the palette in penChanged, so it has to be dropped for
            // the newer palette colour to show.
            foregroundRgb_ = 0;
        } else if ((p >= 40 && p <= 47) || p == 49) {
            background_ = p == 49 ? 0 : p - 40;
            backgroundRgb_ = 0;
        }
    }
}

void AnsiCanvas::sequence(char final) {
    if (privateSequence_) return;
    // A count of 0 moves by one, as a missing count does.
    int n = std::max(parameter(0, 1), 1);
    switch (final) {
        case 'A': row_ = std::max(row_ - n, 1); break;
        case 'B':
            // Tested before the row is clamped, as afterwards the overflow could not be seen.
            overflowed_ = overflowed_ || row_ + n > rowLimit_;
            row_ = std::min(row_ + n, rowLimit_);
            break;
        case 'C':
            // Art editors move past the last column into the next row, as
            // writing there would.
            if (reading_ == AnsiReading::art && column_ + n > width_) {
                column_ = 1;
                lineFeed();
            } else {
                column_ = std::min(column_ + n, width_);
            }
            break;
        case 'D': column_ = std::max(column_ - n, 1); break;
        case 'H':
        case 'f':
            overflowed_ = overflowed_ || parameter(0, 1) > rowLimit_;
            row_ = std::clamp(parameter(0, 1), 1, rowLimit_);
            column_ = std::clamp(parameter(1, 1), 1, width_);
            break;
        case 's':
            // One place is kept, and the position alone: the colours are not saved with it.
            savedRow_ = row_;
            savedColumn_ = column_;
            break;
        case 'u':
            row_ = savedRow_;
            column_ = savedColumn_;
            break;
        case 'J': {
            int mode = parameter(0, 0);
            if (mode == 2) {
                // The whole screen takes the pen's colour; below it the
                // grid stays blank.
                if (!firstWipe_ && wipesSomething()) firstWipe_ = sequenceStart_;
                // The arrays are emptied together to keep their lengths equal. An empty grid reads
                // as blanks, which is why the fill below is needed just for a pen whose background
                // or attribute differs.
                cells_.clear();
                colourSet_.clear();
                origins_.clear();
                rgb_.clear();
                drawnRows_ = 0;
                if (!written_) clearedFirst_ = true;
                if (attribute() != blank.attr || penRgb().background) erase(1, 1, screenRows, width_);
                row_ = column_ = 1;
            } else if (mode == 1) {
                erase(1, 1, row_, column_);
            } else if (mode == 0) {
                // The rows below the last used one are left out, or a coloured erase would grow
                // the grid to its limit. Taking at least the current row still erases the rest of
                // it.
                erase(row_, column_, std::max(row_, usedRows()), width_);
            }
            break;
        }
        case 'K': {
            int mode = parameter(0, 0);
            if (mode == 0) erase(row_, column_, row_, width_);
            if (mode == 1) erase(row_, 1, row_, column_);
            if (mode == 2) erase(row_, 1, row_, width_);
            break;
        }
        case 'm':
            selectGraphics();
            penChanged();
            colourPending_ = true;
            break;
        case 't':
            // The first parameter picks the side and the next three are the channels, so fewer
            // than four change nothing.
            if (parameters_.size() >= 4 && parameter(0, 0) <= 1) {
                std::uint32_t colour = packRgb({channel(parameter(1, 0)), channel(parameter(2, 0)), channel(parameter(3, 0))});
                (parameter(0, 0) == 1 ? foregroundRgb_ : backgroundRgb_) = colour;
                penChanged();
                colourPending_ = true;
            }
            break;
        default: break;
    }
}

// The parse state and byte count last between calls, so a sequence may be split over two of them,
// and offsets count from the first byte ever fed.
void AnsiCanvas::feed(std::string_view bytes) {
    if (ended_) return;
    const std::size_t start = fed_, size = bytes.size();
    fed_ += size;
    for (std::size_t k = 0; k < size; ++k) {
        current_ = start + k;
        auto byte = static_cast<std::uint8_t>(bytes[k]);
        // Tested before the parse state, so it ends the input even in the middle of a sequence;
        // later calls then return at once.
        if (byte == 0x1A) {
            ended_ = true;
            return;
        }
        if (parse_ == Parse::csi && ((byte >= '0' && byte <= '9') || byte == ';')) {
            // The result is the first byte not taken, and the loop adds one again. At least one
            // byte is taken here, so k does not step back.
            k = takeParameters(bytes, k) - 1;
            continue;
        }
        if (parse_ == Parse::escape) {
            if (byte == '[') {
                parse_ = Parse::csi;
                parameters_.clear();
                parameterStarted_ = false;
                privateSequence_ = false;
                continue;
            }
            parse_ = Parse::text;
            // ESC before anything else: dropped, and on a screen the byte
            // after it too.
            if (reading_ == AnsiReading::screen) continue;
        }
        if (parse_ == Parse::csi) {
            if (byte >= 0x3C && byte <= 0x3F) {  // "<=>?": a private sequence
                privateSequence_ = true;
                continue;
            }
            if (byte >= 0x20 && byte <= 0x2F) continue;  // intermediates
            parse_ = Parse::text;
            // A parameter left empty after the last ";" counts too.
            if (!parameters_.empty() && !parameterStarted_ && parameters_.size() < Parameters::limit) parameters_.push_back(-1);
            // The state is already back to text, so the byte after the final one is read as
            // ordinary input.
            if (byte >= 0x40 && byte <= 0x7E) {
                sequence(static_cast<char>(byte));
                continue;
            }
            // Anything else cuts the sequence short and counts as itself.
        }
        if (parse_ == Parse::text && byte == 0x1B) {
            parse_ = Parse::escape;
            // Kept so that a wipe is reported at its ESC rather than at its final letter.
            sequenceStart_ = current_;
        } else if (byte == '\r' || byte == '\n' || byte == '\b' || byte == '\t' || byte == 0x07) {
            control(byte);
        } else {
            put(byte);
        }
    }
}

// Splits at each ";" and stores -1 for a gap: "1;;31" gives 1, -1, 31. A gap after the last ";" is
// added by feed, when it sees what ends the list.
std::size_t AnsiCanvas::takeParameters(std::string_view bytes, std::size_t k) {
    const std::size_t size = bytes.size();
    while (k < size) {
        char c = bytes[k];
        if (c == ';') {
            if (!parameterStarted_ && parameters_.size() < Parameters::limit) parameters_.push_back(-1);
            parameterStarted_ = false;
            ++k;
            continue;
        }
        if (c < '0' || c > '9') break;
        if (!parameterStarted_) {
            if (parameters_.size() < Parameters::limit) parameters_.push_back(0);
            parameterStarted_ = true;
        }
        // Goes on from the stored value, so a number split between two calls joins up: "3" and
        // then "1" gives 31.
        int value = parameters_.back();
        do {
            value = std::min(value * 10 + (c - '0'), valueLimit);
        } while (++k < size && (c = bytes[k]) >= '0' && c <= '9');
        parameters_.back() = value;
    }
    return k;
}

// In art a line feed also returns to column 1 and a carriage return does nothing, while backspace
// and bell are drawn as glyphs. On a screen each moves the cursor or sounds.
void AnsiCanvas::control(std::uint8_t byte) {
    if (reading_ == AnsiReading::art) {
        switch (byte) {
            case '\r': return;
            case '\n':
                column_ = 1;
                lineFeed();
                return;
            // A tab at the edge stops at the last column: ansilove would
            // draw what follows outside the image.
            case '\t': column_ = std::min(column_ + 8, width_); return;
            default: put(byte); return;
        }
    }
    switch (byte) {
        case '\r': column_ = 1; break;
        case '\n': lineFeed(); break;
        case '\b': column_ = std::max(column_ - 1, 1); break;
        // Goes to the next stop of 8 columns: column 3 gives 9, column 9 gives 17, and column 80
        // of 80 stays. The art tab above adds a plain 8 instead.
        case '\t': column_ = std::min((column_ - 1) / 8 * 8 + 9, width_); break;
        default:
            // The list is bounded, so input full of bells cannot grow it without end; the offset
            // of the first one left out is kept.
            if (bells_.size() < maxBells) {
                bells_.push_back({{row_, column_}, current_});
            } else if (!firstBellLeftOut_) {
                firstBellLeftOut_ = current_;
            }
    }
}

}  // namespace codes
