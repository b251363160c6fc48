// tintshow --convert: one input file to one output file (or standard
// output) in another dialect. The dialect detected, and every warning as
// IN:LINE:COL: warning: ..., go to standard error.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

struct ConvertRequest {
    std::string input;
    std::string to;                     // a dialect name
    std::optional<std::string> from;    // detected when not given
    std::optional<std::string> output;  // standard output when not given
};

// Exit status: 0 converted (warnings or not), 2 when nothing was written
// (an unknown dialect, an input that cannot be read, an output that
// cannot be written).
int runConvert(const ConvertRequest& request, std::FILE* out, std::FILE* err);
