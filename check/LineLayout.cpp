// The layout of one line's tokens.
#include "check/LineLayout.h"

#include <algorithm>

#include "codes/VariableTable.h"
#include "screen/TextScreen.h"

namespace check {

void LineLayout::write(int count) {
    if (count <= 0) return;
    if (column_ == screenColumns) {
        ++row_;
        column_ = 0;
    }
    column_ += count;
    row_ += (column_ - 1) / screenColumns;
    column_ = (column_ - 1) % screenColumns + 1;
    stretch_ += count;
    widest_ = std::max(widest_, stretch_);
}

void LineLayout::lineEnd() {
    ++row_;
    column_ = 0;
    stretch_ = 0;
}

Spot LineLayout::place(std::string_view line, const codes::Token& token, std::size_t limit) {
    Spot at = column_ == screenColumns ? Spot{row_ + 1, 0} : Spot{row_, column_};
    using codes::TokenKind;
    switch (token.kind) {
        case TokenKind::text:
        case TokenKind::literal: {
            std::size_t end = std::min<std::size_t>(token.offset + token.length, std::min(limit, line.size()));
            write(end > token.offset ? static_cast<int>(end - token.offset) : 0);
            break;
        }
        case TokenKind::variable: {
            const codes::VariableRow& row = codes::variableTable[token.variable];
            write(static_cast<int>(codes::sampleWidth(row)));
            if (row.output == codes::VariableOutput::textLineEnd) lineEnd();
            break;
        }
        case TokenKind::control:
            if (token.control == codes::Control::clearScreen) {
                row_ = 0;
                column_ = 0;
                stretch_ = 0;
                at = Spot{};
            } else if (token.control == codes::Control::newLine) {
                lineEnd();
            }
            break;
        case TokenKind::colour:
            break;
    }
    return at;
}

}  // namespace check
