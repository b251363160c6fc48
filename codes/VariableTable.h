// The simulated variable table: each variable code of a display file and the
// fixed sample value that stands in for it while substitution is on. Rows
// are tried in table order; a code consumes exactly the length of its text
// as written here.
#pragma once

#include <cstddef>
#include <string_view>

namespace codes {

enum class VariableOutput {
    text,         // the sample text
    textLineEnd,  // the sample text, then a line end
    timeOfDay,    // hh:mm from the local clock
    date,         // mm-dd-yy from the local clock
    nodeNumber,   // the sample text; see nodeNumberRow
    bell,         // nothing written; the bell sounds
};

struct VariableRow {
    // The code as it stands in a file. The node number row is written with
    // "nnn" for its three number characters and "?" for the one character
    // after them, whatever it is.
    std::string_view code;
    VariableOutput output;
    std::string_view sample;
    constexpr std::size_t consumed() const { return code.size(); }
};

inline constexpr int variableRowCount = 69;
extern const VariableRow variableTable[variableRowCount];

// "@NODE" followed by three characters that read as a number above 0 and
// one more character.
inline constexpr int nodeNumberRow = 3;
inline constexpr std::string_view nodeNumberPrefix = "@NODE";
inline constexpr std::size_t nodeNumberDigits = 3;

// True when the text reads as a number greater than 0: leading blanks, an
// optional sign, digits, an optional decimal point and digits.
bool readsAsPositiveNumber(std::string_view text);

// Characters the row writes on its screen row (the time 5, the date 8, the
// bell none); for a row that ends the screen row, the text before the end.
std::size_t sampleWidth(const VariableRow& row);

}  // namespace codes
