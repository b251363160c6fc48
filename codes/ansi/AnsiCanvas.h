// ANSI text laid onto a grid of cells: `width` columns (80 unless the SAUCE
// record says otherwise) and as many rows as the art reaches, up to
// rowLimit(). Read as a BBS screen, control bytes act as ANSI.SYS has them
// act; read as art, as the art editors and ansilove draw them. Rows and
// columns count from 1; the cursor is always on the grid.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "codes/Writer.h"
#include "screen/Rgb.h"
#include "screen/TextScreen.h"

namespace codes {

// How control bytes and a lone ESC are read.
//  screen: BEL rings, BS steps back, CR returns, LF goes down, TAB goes to
//          the next stop of 8, ESC and the byte after it are dropped;
//  art:    BEL and BS are glyphs, a CR is dropped, LF begins the next row,
//          TAB moves 8 columns on, a lone ESC is dropped, the byte after it
//          kept; a forward move past the last column wraps, and the grid
//          grows as tall as a 1,000,000-pixel image.
enum class AnsiReading : std::uint8_t { screen, art };

class AnsiCanvas {
public:
    // Rows of a screen read; art has room for rowLimit().
    static constexpr int maxRows = 4000;
    static constexpr int maxWidth = 1024;
    static constexpr Cell blank{' ', 0x07};

    explicit AnsiCanvas(int width = screenColumns, AnsiReading reading = AnsiReading::screen);

    // Feeds bytes; a sequence split between two calls carries over. A
    // Ctrl-Z ends the text: nothing after it counts.
    void feed(std::string_view bytes);

    int width() const { return width_; }
    int rowLimit() const { return rowLimit_; }
    // Rows that hold anything but blanks in light grey on black.
    int usedRows() const;
    // The last row a glyph was written on since the last clear of the
    // screen (0 for none): how tall ansilove draws the art.
    int drawnRows() const { return drawnRows_; }
    Cell cell(int row, int column) const;
    // Exact colours of a cell drawn in 24-bit or 256 colours; its attribute
    // holds the nearest PC colours.
    CellRgb rgb(int row, int column) const;
    bool anyRgb() const { return !rgb_.empty(); }
    // A colour sequence came right before the glyph of this cell was
    // written (even one that changed nothing), so a writer of lines can keep
    // a code there: after a prompt of the viewer the colour is the prompt's.
    bool colourSetBefore(int row, int column) const;
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    // The attribute text is written in now.
    std::uint8_t attribute() const { return attribute_; }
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
    // SGR 38 and 48: 5;N or 2;R;G;B from parameter i; the parameters used.
    std::size_t extendedColour(std::size_t i, std::uint32_t& into) const;
    void control(std::uint8_t byte);
    // Digits and ";" of a sequence's parameters from bytes[k] on, in one
    // go: 24-bit colours are long runs of them. The index after them.
    std::size_t takeParameters(std::string_view bytes, std::size_t k);
    CellRgb penRgb() const;
    // Works out attribute_ again after a change of the pen's colours.
    void penChanged();
    // Sets a cell, its exact colours and its origin.
    void paint(Cell* cell, Cell value, CellRgb colours);
    std::size_t indexOf(const Cell* cell) const { return static_cast<std::size_t>(cell - cells_.data()); }

    int width_;
    AnsiReading reading_;
    int rowLimit_;
    std::vector<Cell> cells_;  // row-major, width_ a row, grown as rows are reached
    std::vector<bool> colourSet_;  // beside cells_: colourSetBefore
    std::vector<std::uint32_t> origins_;  // beside cells_: origin + 1, 0 for none
    std::vector<CellRgb> rgb_;     // beside cells_ once a cell took an exact colour
    std::size_t fed_ = 0;          // bytes fed so far
    std::size_t current_ = 0;      // offset of the byte being handled
    std::size_t sequenceStart_ = 0;  // offset of the ESC of the sequence being handled
    bool colourPending_ = false;   // a colour sequence since the last glyph
    int row_ = 1;
    int column_ = 1;
    int drawnRows_ = 0;
    int savedRow_ = 1;
    int savedColumn_ = 1;
    int foreground_ = 7;  // ANSI order 0..7
    int background_ = 0;
    bool bright_ = false;
    bool blink_ = false;
    bool reverse_ = false;
    std::uint32_t foregroundRgb_ = 0;  // as CellRgb: 0 for none
    std::uint32_t backgroundRgb_ = 0;
    std::uint8_t attribute_ = 0x07;  // the pen's colours as a PC attribute
    // The nearest PC colours of the exact colours met last, by a hash of
    // the colour: art in 24-bit colour comes back to a few again and again.
    struct NearestColours {
        std::array<std::uint32_t, 32> colours{};  // as CellRgb: 0 for none
        std::array<std::uint8_t, 32> nearest{};
        int of(std::uint32_t colour, int count);
    };
    NearestColours nearestForeground_, nearestBackground_;
    std::vector<Bell> bells_;
    std::optional<std::size_t> firstBellLeftOut_;
    bool written_ = false;
    bool ended_ = false;
    bool overflowed_ = false;
    bool clearedFirst_ = false;
    std::optional<std::size_t> firstWipe_;

    enum class Parse : std::uint8_t { text, escape, csi };
    Parse parse_ = Parse::text;
    // A sequence's parameters, -1 for one left empty; room for all that
    // are kept, so that taking one never allocates.
    class Parameters {
    public:
        static constexpr std::size_t limit = 16;
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        void clear() { size_ = 0; }
        void push_back(int value) { values_[size_++] = value; }
        int& back() { return values_[size_ - 1]; }
        int operator[](std::size_t i) const { return values_[i]; }

    private:
        std::array<int, limit> values_{};
        std::size_t size_ = 0;
    };
    Parameters parameters_;
    bool parameterStarted_ = false;
    bool privateSequence_ = false;
};

}  // namespace codes
