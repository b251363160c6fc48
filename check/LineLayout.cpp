// The layout of one line's tokens.
#include "check/LineLayout.h"

#include "codes/VariableTable.h"

namespace check {

// Called from write() with a positive count that runs past column 80. From column 70, 30 bytes
// give 100: 99 / 80 adds one row and 99 % 80 + 1 leaves column 20. The "- 1" keeps a row filled
// exactly at column 80 with its wrap pending, not at column 0 of the next.
void LineLayout::wrap(int count) {
    if (column_ == screenColumns) {
        ++row_;
        column_ = 0;
    }
    column_ += count;
    row_ += (column_ - 1) / screenColumns;
    column_ = (column_ - 1) % screenColumns + 1;
}

void LineLayout::lineEnd() {
    ++row_;
    column_ = 0;
    stretch_ = 0;
}

void LineLayout::placeCode(const codes::Token& token, Spot& at) {
    using codes::TokenKind;
    if (token.kind == TokenKind::variable) {
        const codes::VariableRow& row = codes::variableTable[token.variable];
        write(static_cast<int>(codes::sampleWidth(row)));
        if (row.output == codes::VariableOutput::textLineEnd) lineEnd();
    } else if (token.kind == TokenKind::control) {
        if (token.control == codes::Control::clearScreen) {
            row_ = 0;
            column_ = 0;
            stretch_ = 0;
            // A clear homes the cursor, so its own spot is the top left and not where the cursor
            // stood. widest_ keeps what was measured before.
            at = Spot{};
        } else if (token.control == codes::Control::newLine) {
            lineEnd();
        }
    }
}

}  // namespace check
