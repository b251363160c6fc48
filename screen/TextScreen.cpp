// Operations of the PC text screen model. Rows and columns count from 1.
#include "screen/TextScreen.h"

#include <algorithm>
#include <string>

#include "screen/RunTimeFailure.h"

// Text reaches the cells at the cursor through the header's short path or writeWrapping, and both
// find a row's storage through order_. Filling a row only marks a wrap as pending; the next byte
// carries it out through advanceRow, which may scroll the window. Exact colours follow in a side
// table under the same storage index. The short path tests only slowWrite_, so its bits must be
// kept in step with the cursor and the pen.
TextScreen::TextScreen(int rows) : rows_(static_cast<std::size_t>(std::max(rows, 1))) {
    order_.resize(rows_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    windowBottom_ = this->rows();
}

void TextScreen::blankRow(int r) {
    rowAt(r).cells.fill(Cell{' ', attribute_});
    // Stopping here keeps rgbRowOf from creating the side table for a screen that has no use for
    // it.
    if (!(slowWrite_ & rgbInUse)) return;
    std::size_t i = rgbRowOf(r);
    // Without an exact background the row is only unmarked; its old colours stay in rgb_ until
    // paintRgb wipes them.
    rgbRows_[i] = rgbPen_.background != 0;
    if (rgbRows_[i]) rgb_[i].cells.fill(CellRgb{0, rgbPen_.background});
}

std::size_t TextScreen::rgbRowOf(int r) {
    if (rgb_.empty()) {
        rgb_.resize(rows_.size());
        rgbRows_.resize(rows_.size());
    }
    return static_cast<std::size_t>(order_[r - 1]);
}

void TextScreen::paintRgb(int r, int column, std::size_t count) {
    std::size_t i = rgbRowOf(r);
    if (!rgbRows_[i]) {
        // On a row already marked, an empty pen must still be painted, or the old exact colours
        // would show under new text.
        if (rgbPen_ == CellRgb{}) return;
        rgb_[i].cells.fill(CellRgb{});
        rgbRows_[i] = true;
    }
    auto first = rgb_[i].cells.begin() + (column - 1);
    std::fill(first, first + static_cast<std::ptrdiff_t>(count), rgbPen_);
}

void TextScreen::checkRow(int row) const {
    bool inWindow = row >= windowTop_ && row <= windowBottom_;
    // With 25 rows and a window of 5 to 10, rows 5 to 10 and 25 pass and row 11 throws.
    if (!inWindow && row != rows()) throw RunTimeFailure{5};
}

void TextScreen::moveTo(int row, int column) {
    if (column < 1 || column > screenColumns) throw RunTimeFailure{5};
    checkRow(row);
    cursorRow_ = row;
    cursorColumn_ = column;
    clearWrap();
}

void TextScreen::moveToRow(int row) { moveTo(row, cursorColumn_); }

void TextScreen::scrollWindowUp() {
    auto top = order_.begin() + (windowTop_ - 1);
    auto bottom = order_.begin() + windowBottom_;
    // Storage order 0, 1, 2 becomes 1, 2, 0: the old top row is reused at the bottom, so it must
    // be blanked afterwards.
    std::rotate(top, top + 1, bottom);
    blankRow(windowBottom_);
    ++scrollCount_;
}

// Cursor to the next row: scrolls on the window's last row; the bottom row
// outside the window never scrolls, the cursor stays on it.
void TextScreen::advanceRow() {
    if (cursorRow_ == windowBottom_) {
        scrollWindowUp();
    } else if (cursorRow_ < rows()) {
        ++cursorRow_;
    }
}

void TextScreen::writeWrapping(std::string_view bytes) {
    std::uint8_t attr = attribute_;
    // A run at a time: as much as fits in the rest of the cursor's row.
    while (!bytes.empty()) {
        if (wrapIsPending()) {
            clearWrap();
            cursorColumn_ = 1;
            advanceRow();
        }
        std::size_t room = static_cast<std::size_t>(screenColumns - cursorColumn_ + 1);
        std::size_t run = std::min(room, bytes.size());
        Cell* cell = &rowAt(cursorRow_).cells[cursorColumn_ - 1];
        fillCells(cell, bytes.data(), run, attr);
        if (slowWrite_ & rgbInUse) paintRgb(cursorRow_, cursorColumn_, run);
        bytes.remove_prefix(run);
        // From column 78, five bytes write three, leave the cursor at 80 with the wrap pending,
        // then put two on the next row and end in column 3.
        if (run == room) {
            cursorColumn_ = screenColumns;
            slowWrite_ |= wrapPending;
        } else {
            cursorColumn_ += static_cast<int>(run);
        }
    }
}

void TextScreen::lineEnd() {
    // Dropping the pending wrap first makes a line end after a full row advance one row, not two.
    clearWrap();
    cursorColumn_ = 1;
    advanceRow();
}

void TextScreen::setWindow(int top, int bottom) {
    if (top < 1 || bottom > rows() || top > bottom) throw RunTimeFailure{5};
    windowTop_ = top;
    windowBottom_ = bottom;
    cursorRow_ = top;
    cursorColumn_ = 1;
    clearWrap();
}

void TextScreen::resetWindow() {
    windowTop_ = 1;
    windowBottom_ = rows();
}

// Once no cell and not the pen has exact colours, writes take the short way again.
void TextScreen::dropUnusedRgb() {
    if (!(slowWrite_ & rgbInUse) || rgbPen_ != CellRgb{}) return;
    // Only blankRow takes a row's mark away, so this can succeed only after rows were blanked.
    if (std::find(rgbRows_.begin(), rgbRows_.end(), true) != rgbRows_.end()) return;
    rgb_.clear();
    rgbRows_.clear();
    slowWrite_ &= static_cast<std::uint8_t>(~rgbInUse);
}

void TextScreen::clearWindow() {
    for (int r = windowTop_; r <= windowBottom_; ++r) blankRow(r);
    dropUnusedRgb();
    cursorRow_ = windowTop_;
    cursorColumn_ = 1;
    clearWrap();
}

void TextScreen::clearScreen() {
    for (int r = 1; r <= rows(); ++r) blankRow(r);
    dropUnusedRgb();
    cursorRow_ = 1;
    cursorColumn_ = 1;
    clearWrap();
}

std::string TextScreen::rowText(int r) const {
    std::string text;
    for (const Cell& c : row(r).cells) text.push_back(static_cast<char>(c.ch));
    return text;
}
