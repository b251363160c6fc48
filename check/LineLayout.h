// Where the tokens of one line land on the screen as the interpreter writes
// them: rows and columns from 0, counted from the cursor at the start of the
// line's row, text wrapping after column 80 with the wrap deferred until
// the next character, as on the screen model. Sample values take their
// width; prompts are left out (the BBS shows its own).
#pragma once

#include <cstddef>
#include <string_view>

#include "codes/Token.h"

namespace check {

struct Spot {
    int row = 0;
    int column = 0;
};

class LineLayout {
public:
    // Where the first byte the token writes lands; then moves past what it
    // writes. Bytes of the line from `limit` on are not counted.
    Spot place(std::string_view line, const codes::Token& token, std::size_t limit = std::string_view::npos);
    // The most columns that one stretch of the line between clears and line
    // ends takes, had the screen no right edge.
    int widest() const { return widest_; }

private:
    void write(int count);
    void lineEnd();
    int row_ = 0;
    int column_ = 0;  // 80: the wrap is pending
    int stretch_ = 0;
    int widest_ = 0;
};

}  // namespace check
