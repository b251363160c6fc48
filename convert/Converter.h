// Converting a display file from one dialect to another through tokens:
// line dialects scanned line by line, ANSI laid onto its grid first. The
// warnings say, at 1-based lines and byte columns of the input (for ANSI:
// of the byte that wrote the cell concerned, lines counted by LF),
// everything the output cannot hold exactly.
// Whatever follows the text (a Ctrl-Z and a SAUCE record) is kept unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codes/Dialect.h"
#include "codes/Writer.h"

struct Conversion {
    std::string bytes;
    std::vector<codes::Warning> warnings;
};

Conversion convertDialect(std::string_view input, codes::Dialect from, codes::Dialect to);
