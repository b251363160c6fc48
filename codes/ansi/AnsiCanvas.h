// ANSI text laid onto a grid of cells the way ANSI.SYS does: `width`
// columns (80 unless the SAUCE record says otherwise) and as many rows as
// the art reaches, up to maxRows. Rows and columns count from 1; the cursor
// is always on the grid.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "codes/Writer.h"
#include "screen/TextScreen.h"

namespace codes {

class AnsiCanvas {
public:
    static constexpr int maxRows = 4000;
    static constexpr Cell blank{' ', 0x07};

    explicit AnsiCanvas(int width = screenColumns);

    // Feeds bytes; a sequence split between two calls carries over. A
    // Ctrl-Z ends the text: nothing after it counts.
    void feed(std::string_view bytes);

    int width() const { return width_; }
    // Rows that hold anything but blanks in light grey on black.
    int usedRows() const;
    Cell cell(int row, int column) const;
    // A colour sequence came right before the glyph of this cell was
    // written (even one that changed nothing), so a writer of lines can keep
    // a code there: after a prompt of the viewer the colour is the prompt's.
    bool colourSetBefore(int row, int column) const;
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    // The attribute text is written in now.
    std::uint8_t attribute() const;
    // Each bell in the order they rang: the cursor's cell then, and the
    // offset of its byte among all the bytes fed.
    struct Bell {
        Place cell;
        std::size_t offset = 0;
        bool operator==(const Bell&) const = default;
    };
    const std::vector<Bell>& bells() const { return bells_; }
    // Bells kept at most; one past them is remembered for its warning.
    static constexpr std::size_t maxBells = 4000;
    std::optional<std::size_t> firstBellLeftOut() const { return firstBellLeftOut_; }
    // The offset, among all the bytes fed, of the byte that wrote or erased
    // the cell; nothing for a cell never touched.
    std::optional<std::size_t> origin(int row, int column) const;
    // Something went past the last row (and was written over it).
    bool overflowed() const { return overflowed_; }
    // The screen was cleared before anything was written on it.
    bool clearedFirst() const { return clearedFirst_; }
    // The offset of the first clear of the screen that wiped something
    // drawn before it, which the grid then no longer holds.
    std::optional<std::size_t> firstWipe() const { return firstWipe_; }

private:
    void put(std::uint8_t glyph);
    void lineFeed();
    void sequence(char final);
    void selectGraphics();
    void erase(int fromRow, int fromColumn, int toRow, int toColumn);
    // A clear of the screen now would change a cell: something drawn is lost.
    bool wipesSomething() const;
    Cell* at(int row, int column);
    int parameter(std::size_t i, int missing) const;

    int width_;
    std::vector<Cell> cells_;  // row-major, width_ a row, grown as rows are reached
    std::vector<bool> colourSet_;  // beside cells_: colourSetBefore
    std::vector<std::uint32_t> origins_;  // beside cells_: origin + 1, 0 for none
    std::size_t fed_ = 0;          // bytes fed so far
    std::size_t current_ = 0;      // offset of the byte being handled
    std::size_t sequenceStart_ = 0;  // offset of the ESC of the sequence being handled
    bool colourPending_ = false;   // a colour sequence since the last glyph
    int row_ = 1;
    int column_ = 1;
    int savedRow_ = 1;
    int savedColumn_ = 1;
    int foreground_ = 7;  // ANSI order 0..7
    int background_ = 0;
    bool bright_ = false;
    bool blink_ = false;
    bool reverse_ = false;
    std::vector<Bell> bells_;
    std::optional<std::size_t> firstBellLeftOut_;
    bool written_ = false;
    bool ended_ = false;
    bool overflowed_ = false;
    bool clearedFirst_ = false;
    std::optional<std::size_t> firstWipe_;

    enum class Parse : std::uint8_t { text, escape, csi };
    Parse parse_ = Parse::text;
    std::vector<int> parameters_;
    bool parameterStarted_ = false;
    bool privateSequence_ = false;
};

}  // namespace codes
