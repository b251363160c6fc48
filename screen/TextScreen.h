// The PC text screen as plain data: 80 columns by `rows` rows of cells, each a
// CP437 byte and a PC attribute, plus the cursor, the current colour and the
// text window. Cells drawn in exact (24-bit) colours keep them in a side
// table of the rows that have any, beside the nearest PC attribute, so that
// screens without them pay nothing. Rows and columns count from 1 in every
// operation; storage counts from 0. Presenters read it; only the operations
// below change it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "screen/Rgb.h"
#ifdef __SSE2__
#include <emmintrin.h>
#endif

constexpr int screenColumns = 80;

// PC attribute byte: bits 0-3 foreground, 4-6 background, 7 blink.
constexpr std::uint8_t makeAttribute(int foreground, int background) {
    return static_cast<std::uint8_t>((foreground & 15) | ((background & 7) << 4) |
                                     ((foreground & 16) ? 0x80 : 0));
}
constexpr int attributeForeground(std::uint8_t a) { return a & 15; }
constexpr int attributeBackground(std::uint8_t a) { return (a >> 4) & 7; }
constexpr bool attributeBlinks(std::uint8_t a) { return (a & 0x80) != 0; }

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = makeAttribute(7, 0);
    bool operator==(const Cell&) const = default;
};

// Cells [0, count) get the bytes and one attribute. Runs between codes are
// a few bytes long, so short runs are stored as two overlapping halves
// rather than byte by byte; nothing past the run is touched.
inline void fillCells(Cell* cells, const char* bytes, std::size_t count, std::uint8_t attr) {
#ifdef __SSE2__
    static_assert(sizeof(Cell) == 2 && offsetof(Cell, ch) == 0);
    const __m128i attrs = _mm_set1_epi8(static_cast<char>(attr));
    auto* out = reinterpret_cast<char*>(cells);
    if (count >= 8) {
        auto eight = [&](std::size_t k) {
            __m128i in = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k), _mm_unpacklo_epi8(in, attrs));
        };
        for (std::size_t k = 0; k + 8 <= count; k += 8) eight(k);
        if (count % 8) eight(count - 8);
        return;
    }
    if (count >= 4) {
        auto four = [&](std::size_t k) {
            int in;
            std::memcpy(&in, bytes + k, 4);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 2 * k), _mm_unpacklo_epi8(_mm_cvtsi32_si128(in), attrs));
        };
        four(0);
        four(count - 4);
        return;
    }
    if (count > 0) {
        // One to three cells: the first, the middle and the last cover them.
        cells[0] = Cell{static_cast<std::uint8_t>(bytes[0]), attr};
        cells[count / 2] = Cell{static_cast<std::uint8_t>(bytes[count / 2]), attr};
        cells[count - 1] = Cell{static_cast<std::uint8_t>(bytes[count - 1]), attr};
    }
#else
    for (std::size_t k = 0; k < count; ++k) cells[k] = Cell{static_cast<std::uint8_t>(bytes[k]), attr};
#endif
}

struct Row {
    std::array<Cell, screenColumns> cells{};
    bool operator==(const Row&) const = default;
};

// The exact colours of one row's cells; a side of {0} is the attribute's.
struct RowRgb {
    std::array<CellRgb, screenColumns> cells{};
    bool operator==(const RowRgb&) const = default;
};

class TextScreen {
public:
    explicit TextScreen(int rows = 25);

    int rows() const { return static_cast<int>(rows_.size()); }
    const Row& row(int r) const { return rows_[order_[r - 1]]; }
    const Cell& cell(int r, int c) const { return row(r).cells[c - 1]; }
    int cursorRow() const { return cursorRow_; }
    int cursorColumn() const { return cursorColumn_; }
    bool cursorVisible() const { return cursorVisible_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    int windowTop() const { return windowTop_; }
    int windowBottom() const { return windowBottom_; }
    // Total lines the text window has scrolled, ever; a presenter compares it
    // with the count it last saw to replay the scroll on the terminal.
    std::uint64_t scrollCount() const { return scrollCount_; }

    // Throws RunTimeFailure 5 for a column outside 1..80 or a row outside the
    // text window other than the bottom row.
    void moveTo(int row, int column);
    void moveToRow(int row);
    // A palette colour: the pen's exact colours go with it.
    void setColour(int foreground, int background) {
        foreground_ = foreground & 31;
        background_ = background & 7;
        attribute_ = makeAttribute(foreground_, background_);
        rgbPen_ = {};
    }
    // Exact colours that text written from now on takes beside the
    // attribute (which holds their nearest PC colours), until the next
    // setColour; a row that scrolls in or is cleared takes the background.
    void setRgb(CellRgb pen) {
        rgbPen_ = pen;
        if (pen != CellRgb{}) slowWrite_ |= rgbInUse;
    }
    CellRgb rgbPen() const { return rgbPen_; }
    // The exact colours of row r's cells, or nullptr when none of them has any.
    const RowRgb* rowRgb(int r) const {
        if (rgb_.empty()) return nullptr;
        int i = order_[r - 1];
        return rgbRows_[i] ? &rgb_[i] : nullptr;
    }
    CellRgb cellRgb(int r, int c) const {
        const RowRgb* row = rowRgb(r);
        return row ? row->cells[c - 1] : CellRgb{};
    }
    void showCursor(bool visible) { cursorVisible_ = visible; }
    void write(std::string_view bytes) {
        // Most writes are short runs that fit in the cursor's row.
        if (!slowWrite_ && bytes.size() < static_cast<std::size_t>(screenColumns - cursorColumn_ + 1)) {
            fillCells(&rowAt(cursorRow_).cells[cursorColumn_ - 1], bytes.data(), bytes.size(),
                      attribute_);
            cursorColumn_ += static_cast<int>(bytes.size());
            return;
        }
        writeWrapping(bytes);
    }
    void lineEnd();
    // Throws RunTimeFailure 5 for a band outside the screen; puts the cursor
    // at the band's top-left corner.
    void setWindow(int top, int bottom);
    void resetWindow();
    void clearWindow();
    void clearScreen();

    // Text of one row as its bytes, and its attributes, for tests and snapshots.
    std::string rowText(int r) const;

private:
    void writeWrapping(std::string_view bytes);
    void scrollWindowUp();
    void advanceRow();
    void checkRow(int row) const;
    Row& rowAt(int r) { return rows_[order_[r - 1]]; }
    void blankRow(int r);
    // Cells [column, column + count) of row r take the pen's exact colours.
    void paintRgb(int r, int column, std::size_t count);
    // The storage index of row r, the side table made if need be.
    std::size_t rgbRowOf(int r);
    void dropUnusedRgb();

    // Screen row r is rows_[order_[r - 1]]: scrolling moves the order, not
    // the cells.
    std::vector<Row> rows_;
    std::vector<int> order_;
    int cursorRow_ = 1;
    int cursorColumn_ = 1;
    // Why a write cannot take the short way, one bit a reason, so that the
    // common write looks at one byte. wrapPending: text that ended in column
    // 80 leaves the cursor there with the wrap deferred until the next
    // character, so 80-column art needs no extra row. rgbInUse: exact
    // colours are in use; until then writes skip the side table.
    static constexpr std::uint8_t wrapPending = 1, rgbInUse = 2;
    std::uint8_t slowWrite_ = 0;
    bool wrapIsPending() const { return slowWrite_ & wrapPending; }
    void clearWrap() { slowWrite_ &= static_cast<std::uint8_t>(~wrapPending); }
    bool cursorVisible_ = true;
    int foreground_ = 7;
    int background_ = 0;
    std::uint8_t attribute_ = makeAttribute(7, 0);  // of the two above
    int windowTop_ = 1;
    int windowBottom_;
    std::uint64_t scrollCount_ = 0;
    CellRgb rgbPen_;
    // Beside rows_ (same storage order) once exact colours are in use; a
    // row's cells count only where rgbRows_ says it has any.
    std::vector<RowRgb> rgb_;
    std::vector<bool> rgbRows_;
};
