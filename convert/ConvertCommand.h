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
    std::optional<std::string> output;  // standard output when not given or "-"
};

// Exit status: 0 converted (warnings or not), 2 when the conversion failed:
// an unknown dialect, an input that is not a regular file or cannot be
// read, an output that is the input, or one that cannot be written (a file
// is then left as it was; standard output has what was written before).
// Standard output that is a terminal is refused unless `output` is "-".
int runConvert(const ConvertRequest& request, std::FILE* out, std::FILE* err);
