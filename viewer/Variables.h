// The simulated variable table: each variable code of a display file and the
// fixed sample value that stands in for it while substitution is on.
#pragma once

#include <string>
#include <string_view>

enum class VariableOutput {
    text,            // the sample text
    textLineEnd,     // the sample text, then a line end
    timeOfDay,       // hh:mm from the local clock
    date,            // mm-dd-yy from the local clock
    nodeNumber,      // the sample text, when the three characters after "@NODE" read as a number above 0
    bell,            // nothing written; the bell sounds
};

struct VariableRow {
    std::string_view code;
    int consumed;
    VariableOutput output;
    std::string_view sample;
};

constexpr int variableRowCount = 69;
extern const VariableRow variableTable[variableRowCount];

// Tries the rows in order against the front of `pendingText` (which begins
// with "@"); on a match writes the row's output at the cursor and returns
// the number of characters the code occupies, else writes nothing and
// returns 0.
int lookupVariable(const std::string& pendingText);

// True when the text reads as a number greater than 0: leading blanks, an
// optional sign, digits, an optional decimal point and digits.
bool readsAsPositiveNumber(std::string_view text);
