// Where the tokens of one line land on the screen as the interpreter writes
// them: rows and columns from 0, counted from the cursor at the start of the
// line's row, text wrapping after column 80 with the wrap deferred until
// the next character, as on the screen model. Sample values take their
// width; prompts are left out (the BBS shows its own).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "codes/Token.h"
#include "screen/TextScreen.h"

namespace check {

struct Spot {
    int row = 0;
    int column = 0;
};

class LineLayout {
public:
    // Where the first byte the token writes lands; then moves past what it
    // writes. Bytes of the line from `limit` on are not counted.
    Spot place(std::string_view line, const codes::Token& token, std::size_t limit = std::string_view::npos) {
        // Text and colours, nearly every token, are placed here.
        Spot at = column_ == screenColumns ? Spot{row_ + 1, 0} : Spot{row_, column_};
        if (token.kind == codes::TokenKind::text || token.kind == codes::TokenKind::literal) {
            std::size_t end = std::min<std::size_t>(token.offset + token.length, std::min(limit, line.size()));
            write(end > token.offset ? static_cast<int>(end - token.offset) : 0);
        } else if (token.kind != codes::TokenKind::colour) {
            placeCode(token, at);
        }
        return at;
    }
    // The most columns that one stretch of the line between clears and line
    // ends takes, had the screen no right edge.
    int widest() const { return widest_; }
    // As a fresh layout is after placing text and colours only, `cells`
    // columns of text in all: the same as any split of them into tokens.
    static LineLayout afterText(int cells) {
        LineLayout layout;
        if (cells > 0) {
            layout.row_ = (cells - 1) / screenColumns;
            layout.column_ = (cells - 1) % screenColumns + 1;
            layout.stretch_ = cells;
            layout.widest_ = cells;
        }
        return layout;
    }

private:
    void write(int count) {
        if (count <= 0) return;
        stretch_ += count;
        widest_ = std::max(widest_, stretch_);
        // Most runs end on the row they start on (a pending wrap never does).
        if (column_ + count <= screenColumns) {
            column_ += count;
        } else {
            wrap(count);
        }
    }
    void wrap(int count);
    void placeCode(const codes::Token& token, Spot& at);
    void lineEnd();
    int row_ = 0;
    int column_ = 0;  // 80: the wrap is pending
    int stretch_ = 0;
    int widest_ = 0;
};

}  // namespace check
