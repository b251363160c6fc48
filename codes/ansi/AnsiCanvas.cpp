// The ANSI grid: text, CR, LF, backspace, tab and bell; ESC [ sequences for
// colours (SGR), cursor moves and positions, save and restore, and erasing.
// Unknown sequences are skipped; everything else is a glyph. Writing past
// the last column wraps at once, as ANSI.SYS does.
#include "codes/ansi/AnsiCanvas.h"

#include <algorithm>

#include "codes/ScanHelpers.h"

namespace codes {

namespace {
// Caps the parameter list, so a long run of ";" cannot grow it.
constexpr int parameterLimit = 16;
constexpr int valueLimit = 9999;
constexpr int screenRows = 25;
}  // namespace

// A width of at least 1 keeps usedRows() from dividing by zero.
AnsiCanvas::AnsiCanvas(int width) : width_(std::clamp(width, 1, 1000)) {}

// Rows and columns count from 1. The three vectors grow together by whole rows, so one index
// serves them all. At width 80, row 3 column 5 needs 240 cells and gives index 164. The pointer
// holds until the grid next grows or is cleared.
Cell* AnsiCanvas::at(int row, int column) {
    std::size_t needed = static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
    if (cells_.size() < needed) {
        cells_.resize(needed, blank);
        colourSet_.resize(needed, false);
        origins_.resize(needed, 0);
    }
    return &cells_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column - 1)];
}

Cell AnsiCanvas::cell(int row, int column) const {
    std::size_t index = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column - 1);
    // Reading beyond the grid gives a blank and, unlike at(), does not grow it.
    return index < cells_.size() ? cells_[index] : blank;
}

std::optional<std::size_t> AnsiCanvas::origin(int row, int column) const {
    std::size_t index = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column - 1);
    // Origins are stored as the byte offset plus one, so 0 can mean that no byte has touched the
    // cell.
    if (index >= origins_.size() || origins_[index] == 0) return std::nullopt;
    return origins_[index] - 1;
}

bool AnsiCanvas::colourSetBefore(int row, int column) const {
    std::size_t index = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column - 1);
    return index < colourSet_.size() && colourSet_[index];
}

// Searches back from the end. A cell that looks blank still counts when a colour sequence came
// just before its glyph. At width 80, a last hit at index 164 gives row 3.
int AnsiCanvas::usedRows() const {
    for (std::size_t i = cells_.size(); i > 0; --i)
        if (!(cells_[i - 1] == blank) || colourSet_[i - 1]) return static_cast<int>((i - 1) / static_cast<std::size_t>(width_)) + 1;
    return 0;
}

std::uint8_t AnsiCanvas::attribute() const {
    int f = pcColourOfAnsi(foreground_);
    int b = pcColourOfAnsi(background_);
    // Only the three-bit colours change places; bright stays with the foreground and blink with
    // the top bit. Bright grey on black reversed gives 0x78.
    if (reverse_) std::swap(f, b);
    return static_cast<std::uint8_t>(f | (bright_ ? 0x08 : 0) | (b << 4) | (blink_ ? 0x80 : 0));
}

// The column is left alone. On the last allowed row the cursor stays put, so later text overwrites
// that row, and the overflow is recorded.
void AnsiCanvas::lineFeed() {
    if (row_ < maxRows) {
        ++row_;
    } else {
        overflowed_ = true;
    }
}

void AnsiCanvas::put(std::uint8_t glyph) {
    Cell* cell = at(row_, column_);
    *cell = Cell{glyph, attribute()};
    // The distance from the start of the cells is the index into the parallel vectors. The flag
    // goes to the first glyph after a colour sequence and is then used up.
    colourSet_[static_cast<std::size_t>(cell - cells_.data())] = colourPending_;
    origins_[static_cast<std::size_t>(cell - cells_.data())] = static_cast<std::uint32_t>(current_ + 1);
    colourPending_ = false;
    written_ = true;
    if (column_ < width_) {
        ++column_;
    } else {
        // The wrap happens with the glyph itself, so a CR LF right after a full row moves down one
        // row more.
        column_ = 1;
        lineFeed();
    }
}

// Compares the grid with what a full wipe would leave: the first 25 rows in the pen's colour and
// blanks below. It has to run before the cells are cleared.
bool AnsiCanvas::wipesSomething() const {
    Cell cleared{' ', attribute()};
    std::size_t screen = static_cast<std::size_t>(screenRows) * static_cast<std::size_t>(width_);
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (!(cells_[i] == (i < screen ? cleared : blank))) return true;
    return false;
}

// Both ends are included: the first row starts at fromColumn, the last stops at toColumn, and rows
// between are erased whole. Erased cells take the pen's current attribute, and their origin is the
// byte being fed, which is the sequence's final letter.
void AnsiCanvas::erase(int fromRow, int fromColumn, int toRow, int toColumn) {
    Cell cleared{' ', attribute()};
    for (int r = fromRow; r <= toRow; ++r) {
        int first = r == fromRow ? fromColumn : 1;
        int last = r == toRow ? toColumn : width_;
        for (int c = first; c <= last; ++c) {
            // Cells never reached stay blank without growing the grid.
            if (cleared == blank && static_cast<std::size_t>(r) * static_cast<std::size_t>(width_) > cells_.size()) return;
            Cell* cell = at(r, c);
            *cell = cleared;
            colourSet_[static_cast<std::size_t>(cell - cells_.data())] = false;
            origins_[static_cast<std::size_t>(cell - cells_.data())] = static_cast<std::uint32_t>(current_ + 1);
        }
    }
}

// A parameter left empty is stored as -1 and gives the caller's default, just like one that is
// absent.
int AnsiCanvas::parameter(std::size_t i, int missing) const {
    if (i >= parameters_.size() || parameters_[i] < 0) return missing;
    return parameters_[i];
}

void AnsiCanvas::selectGraphics() {
    // ESC [ m without parameters is a reset, the same as 0.
    if (parameters_.empty()) parameters_.push_back(0);
    // Parameters apply from left to right, so 0;1;33 resets, then sets bright, then the
    // foreground. A number not handled here changes nothing.
    for (int p : parameters_) {
        if (p < 0) p = 0;
        if (p == 0) {
            foreground_ = 7;
            background_ = 0;
            bright_ = blink_ = reverse_ = false;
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
        } else if (p >= 30 && p <= 37) {
            foreground_ = p - 30;
        } else if (p == 39) {
            foreground_ = 7;
        } else if (p >= 40 && p <= 47) {
            background_ = p - 40;
        } else if (p == 49) {
            background_ = 0;
        }
    }
}

void AnsiCanvas::sequence(char final) {
    if (privateSequence_) return;
    // A count of 0 moves one step, as a missing count does.
    int n = std::max(parameter(0, 1), 1);
    switch (final) {
        case 'A': row_ = std::max(row_ - n, 1); break;
        case 'B':
            // Tested before the row is limited, since afterwards the excess could no longer be
            // seen.
            overflowed_ = overflowed_ || row_ + n > maxRows;
            row_ = std::min(row_ + n, maxRows);
            break;
        case 'C': column_ = std::min(column_ + n, width_); break;
        case 'D': column_ = std::max(column_ - n, 1); break;
        case 'H':
        case 'f':
            overflowed_ = overflowed_ || parameter(0, 1) > maxRows;
            row_ = std::clamp(parameter(0, 1), 1, maxRows);
            column_ = std::clamp(parameter(1, 1), 1, width_);
            break;
        case 's':
            // There is one saved position, without colours; a second save replaces the first.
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
                // The old cells were needed for the comparison above, so they go only now.
                cells_.clear();
                colourSet_.clear();
                origins_.clear();
                if (!written_) clearedFirst_ = true;
                // With the pen at the blank attribute the empty grid already reads correctly, so
                // no cells need filling.
                if (attribute() != blank.attr) erase(1, 1, screenRows, width_);
                row_ = column_ = 1;
            } else if (mode == 1) {
                erase(1, 1, row_, column_);
            } else if (mode == 0) {
                // Erases down to the last used row. The max keeps the range valid when the cursor
                // stands below everything drawn.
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
            // Remembered until the next glyph, whose cell records that a colour sequence preceded
            // it.
            colourPending_ = true;
            break;
        default: break;
    }
}

// The parse state and byte count live in the object, so a sequence split between two calls carries
// on and offsets run on from call to call.
void AnsiCanvas::feed(std::string_view bytes) {
    for (char ch : bytes) {
        current_ = fed_++;
        auto byte = static_cast<std::uint8_t>(ch);
        // 0x1A is the DOS end-of-file mark: it and whatever follows are ignored, in later calls
        // too.
        if (ended_ || byte == 0x1A) {
            ended_ = true;
            return;
        }
        if (parse_ == Parse::escape) {
            if (byte == '[') {
                parse_ = Parse::csi;
                parameters_.clear();
                parameterStarted_ = false;
                privateSequence_ = false;
                continue;
            }
            parse_ = Parse::text;  // ESC before anything else: both dropped
            continue;
        }
        if (parse_ == Parse::csi) {
            if (byte >= '0' && byte <= '9') {
                if (!parameterStarted_) {
                    if (parameters_.size() < parameterLimit) parameters_.push_back(0);
                    parameterStarted_ = true;
                }
                // The list cannot be empty here: the first digit of a parameter adds an entry
                // unless the list is already full.
                int& p = parameters_.back();
                // Limiting at each digit keeps long numbers from overflowing: 12345 ends as 9999.
                p = std::min(p * 10 + (byte - '0'), valueLimit);
                continue;
            }
            if (byte == ';') {
                // Two separators in a row leave an empty parameter between them: 5;;7 is stored as
                // 5, -1, 7.
                if (!parameterStarted_ && parameters_.size() < parameterLimit) parameters_.push_back(-1);
                parameterStarted_ = false;
                continue;
            }
            if (byte >= 0x3C && byte <= 0x3F) {  // "<=>?": a private sequence
                // The sequence is still read to its final letter, so its bytes are not drawn, but
                // sequence() then ignores it.
                privateSequence_ = true;
                continue;
            }
            if (byte >= 0x20 && byte <= 0x2F) continue;  // intermediates
            // Back to text before the byte is judged, so one that cuts the sequence short reaches
            // the switch below; an ESC there starts a new sequence.
            parse_ = Parse::text;
            // A parameter left empty after the last ";" counts too.
            if (!parameters_.empty() && !parameterStarted_ && parameters_.size() < parameterLimit) parameters_.push_back(-1);
            if (byte >= 0x40 && byte <= 0x7E) {
                sequence(static_cast<char>(byte));
                continue;
            }
            // Anything else cuts the sequence short and counts as itself.
        }
        switch (byte) {
            case 0x1B:
                parse_ = Parse::escape;
                // Kept so that a wipe can be reported at its ESC instead of its final letter.
                sequenceStart_ = current_;
                break;
            case '\r': column_ = 1; break;
            case '\n': lineFeed(); break;
            case '\b': column_ = std::max(column_ - 1, 1); break;
            // Tab stops are at 9, 17, 25 and so on: columns 1 to 8 go to 9, and 9 goes to 17. The
            // cursor stops at the last column without wrapping, and no cell is written.
            case '\t': column_ = std::min((column_ - 1) / 8 * 8 + 9, width_); break;
            case 0x07:
                // Once the list is full, only the offset of the first bell left out is kept.
                if (bells_.size() < maxBells) {
                    bells_.push_back({{row_, column_}, current_});
                } else if (!firstBellLeftOut_) {
                    firstBellLeftOut_ = current_;
                }
                break;
            default: put(byte);
        }
    }
}

}  // namespace codes
