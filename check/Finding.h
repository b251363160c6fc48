// One finding of the check, and the list a file's checks add to. Positions
// are what an editor shows: lines counted by LF from 1, columns the 1-based
// byte in the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace check {

enum class Severity : std::uint8_t {
    info,     // right, but worth knowing
    warning,  // a caller sees something other than the author meant
    error,    // the viewer refuses the file or fails on it
};

std::string_view severityName(Severity severity);

struct Finding {
    std::string file;  // as reported: control bytes and bytes above 0x7F as CP437 glyphs
    int line = 0;
    int column = 0;
    Severity severity = Severity::warning;
    std::string_view id;  // a literal of the rule that found it
    std::string message;
};

// Sorted by file, line, column, then id and message, so every run gives
// the same order.
bool operator<(const Finding& a, const Finding& b);

}  // namespace check
