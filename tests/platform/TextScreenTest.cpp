// The text screen model: wrapping, line ends, the text window, clears and
// the moves that are run-time failure 5.
#include <gtest/gtest.h>

#include "platform/host/RunTime.h"
#include "screen/TextScreen.h"
#include "tests/support/FakeHost.h"

namespace {
// For a row of spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
// empty.
std::string trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

// Each row ends in a bar, blank ones too, so five rows always give five bars and a text on the
// wrong row shows.
std::string rowsText(const TextScreen& screen) {
    std::string text;
    for (int r = 1; r <= screen.rows(); ++r) text += trimmed(screen.rowText(r)) + "|";
    return text;
}
}  // namespace

TEST(TextScreen, TextEndingInColumn80LeavesNoExtraRow) {
    TextScreen s(5);
    s.write(std::string(80, 'A'));
    // The cursor stays on column 80 after the last cell is filled; the wrap waits for another
    // character. The line end therefore leads to row 2, not row 3.
    EXPECT_EQ(s.cursorRow(), 1);
    EXPECT_EQ(s.cursorColumn(), 80);
    s.lineEnd();
    s.write("B");
    EXPECT_EQ(rowsText(s), std::string(80, 'A') + "|B||||");
}

// Runs are stored several cells at a time: every length at every column
// must set exactly its own cells, in the colour of the moment, and leave
// the cells around it as they were.
TEST(TextScreen, RunsOfEveryLengthSetOnlyTheirOwnCells) {
    std::string source;
    // The characters repeat after 90, and a run takes at most 81 of them, so all cells of a run
    // differ and a shifted one is caught.
    for (int k = 0; k < 100; ++k) source += static_cast<char>('!' + k % 90);
    for (int column = 1; column <= 80; ++column) {
        // The longest run passes the right edge by one cell: from column 1 it has 81 characters,
        // from column 80 it has 2, and the last lands in column 1 of row 2.
        for (std::size_t length = 0; length <= 82 - static_cast<std::size_t>(column); ++length) {
            TextScreen s(3);
            s.setColour(2, 0);
            s.write(std::string(160, '.'));
            s.moveTo(1, column);
            s.setColour(14, 1);
            s.write(std::string_view(source).substr(1, length));
            // Cells are numbered through both rows, so 81 is row 2, column 1. With column 80 and
            // length 2, cells 80 and 81 must hold source[1] and source[2], and the rest the dots
            // in their old colour.
            for (int c = 1; c <= 160; ++c) {
                int row = c <= 80 ? 1 : 2;
                const Cell& cell = s.cell(row, (c - 1) % 80 + 1);
                bool inRun = c >= column && c < column + static_cast<int>(length);
                Cell expected = inRun ? Cell{static_cast<std::uint8_t>(source[1 + static_cast<std::size_t>(c - column)]),
                                             makeAttribute(14, 1)}
                                      : Cell{'.', makeAttribute(2, 0)};
                ASSERT_EQ(cell, expected) << "column " << column << ", length " << length << ", cell " << c;
            }
        }
    }
}

TEST(TextScreen, TextPastColumn80WrapsToTheNextRow) {
    TextScreen s(5);
    s.write(std::string(81, 'A'));
    EXPECT_EQ(s.cursorRow(), 2);
    EXPECT_EQ(s.cursorColumn(), 2);
    EXPECT_EQ(s.cell(2, 1).ch, 'A');
}

TEST(TextScreen, LineEndOnTheWindowsLastRowScrollsOnlyTheWindow) {
    TextScreen s(5);
    s.moveTo(5, 1);
    s.write("status");
    s.setWindow(1, 4);
    for (char c : std::string("abcde")) {
        s.write(std::string(1, c));
        s.lineEnd();
    }
    // The window has four rows. The line ends after d and e each scroll it by one, so a and b are
    // gone, row 4 is blank under the cursor, and the status row has not moved.
    EXPECT_EQ(rowsText(s), "c|d|e||status|");
    EXPECT_EQ(s.scrollCount(), 2u);
    EXPECT_EQ(s.cursorRow(), 4);
}

TEST(TextScreen, BottomRowOutsideTheWindowNeverScrolls) {
    TextScreen s(5);
    s.setWindow(1, 4);
    s.write("top");
    s.moveTo(5, 1);
    // 85 characters run past column 80 on the bottom row, and a line end follows. Neither may
    // scroll the window or take the cursor off row 5.
    s.write(std::string(85, 'x'));
    s.lineEnd();
    EXPECT_EQ(s.cursorRow(), 5);
    EXPECT_EQ(trimmed(s.rowText(1)), "top");
    EXPECT_EQ(s.scrollCount(), 0u);
}

TEST(TextScreen, ClearsUseTheCurrentColour) {
    TextScreen s(5);
    s.write("keep");
    s.setWindow(2, 3);
    s.setColour(14, 1);
    // setWindow has put the cursor on row 2, so this text lies inside the window and the earlier
    // one outside it. clearWindow must spare row 1, which clearScreen then clears although it is
    // outside the window.
    s.write("gone");
    s.clearWindow();
    EXPECT_EQ(s.cell(2, 1), (Cell{' ', makeAttribute(14, 1)}));
    EXPECT_EQ(trimmed(s.rowText(1)), "keep");
    EXPECT_EQ(s.cursorRow(), 2);
    s.clearScreen();
    EXPECT_EQ(s.cell(1, 1), (Cell{' ', makeAttribute(14, 1)}));
}

TEST(TextScreen, AttributesCarryForegroundBackgroundAndBlink) {
    TextScreen s(3);
    // 30 is 14 + 16: the 16 comes back as the blink flag, and the foreground reads as 14.
    s.setColour(30, 1);  // blinking yellow on blue
    s.write("x");
    std::uint8_t a = s.cell(1, 1).attr;
    EXPECT_EQ(attributeForeground(a), 14);
    EXPECT_EQ(attributeBackground(a), 1);
    EXPECT_TRUE(attributeBlinks(a));
}

TEST(TextScreen, MovesOutsideTheAllowedAreaAreFailure5) {
    struct Case {
        int row, column;
        bool allowed;
    };
    const Case cases[] = {
        {1, 1, true},    // window corner
        {24, 80, true},  // window's last cell
        {25, 1, true},   // bottom row, outside the window, always allowed
        {1, 0, false},   // column left of the screen
        {1, 81, false},  // column right of the screen
        {0, 1, false},   // row above the screen
        {26, 1, false},  // row below the screen
    };
    for (const Case& c : cases) {
        // A new screen for each case keeps an earlier move from affecting the next.
        TextScreen s(25);
        s.setWindow(1, 24);
        if (c.allowed) {
            EXPECT_NO_THROW(s.moveTo(c.row, c.column)) << c.row << "," << c.column;
        } else {
            // The exception is caught by hand because its error number has to be checked as well
            // as its type.
            try {
                s.moveTo(c.row, c.column);
                ADD_FAILURE() << c.row << "," << c.column;
            } catch (const RunTimeFailure& f) {
                EXPECT_EQ(f.errorNumber, 5);
            }
        }
    }
    TextScreen s(25);
    s.setWindow(5, 10);
    // Row 3 is on the screen but above the window of rows 5 to 10, and it is not the bottom row,
    // so the move fails. The windows below fail for starting above row 1 and for ending before
    // they start.
    EXPECT_THROW(s.moveTo(3, 1), RunTimeFailure);
    EXPECT_THROW(s.setWindow(0, 3), RunTimeFailure);
    EXPECT_THROW(s.setWindow(10, 5), RunTimeFailure);
}

// Exact colours stay with their cells: a scroll moves them with their row,
// text written without them takes them away, a palette colour drops the
// pen's, and a row cleared or scrolled in takes the pen's background.
TEST(TextScreen, ExactColoursStayWithTheirCells) {
    const CellRgb pen{packRgb({1, 2, 3}), packRgb({4, 5, 6})};
    TextScreen s(4);
    s.setWindow(1, 3);
    s.write("ab");
    EXPECT_EQ(s.rowRgb(1), nullptr);
    s.setRgb(pen);
    s.write("cd");
    s.setColour(7, 0);
    EXPECT_EQ(s.rgbPen(), CellRgb{});
    s.write("e");
    EXPECT_EQ(s.cellRgb(1, 2), CellRgb{});
    EXPECT_EQ(s.cellRgb(1, 3), pen);
    EXPECT_EQ(s.cellRgb(1, 4), pen);
    EXPECT_EQ(s.cellRgb(1, 5), CellRgb{});
    s.moveTo(1, 3);
    s.write("C");
    EXPECT_EQ(s.cellRgb(1, 3), CellRgb{});
    s.moveTo(3, 1);
    s.setRgb(pen);
    s.lineEnd();  // row 1 scrolls out, the new row 3 is the pen's background
    EXPECT_EQ(s.rowText(1).substr(0, 1), " ");
    EXPECT_EQ(s.cellRgb(3, 80), (CellRgb{0, pen.background}));
    s.moveTo(1, 1);
    s.write(std::string(81, 'w'));  // wraps into row 2 in the pen's colours
    EXPECT_EQ(s.cellRgb(2, 1), pen);
    EXPECT_EQ(s.rowRgb(4), nullptr) << "the status row outside the window is untouched";
    s.setColour(7, 0);
    s.clearScreen();
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(s.rowRgb(r), nullptr) << r;
    // Cleared of them, the screen writes as one that never had any.
    s.write("plain");
    EXPECT_EQ(s.rowRgb(1), nullptr);
    EXPECT_EQ(s.rowText(1).substr(0, 5), "plain");
}
