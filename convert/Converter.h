// Converting a display file from one dialect to another through tokens:
// line dialects scanned line by line, ANSI laid onto its grid first. The
// warnings say, at the lines (counted by LF, as an editor counts them) and
// byte columns of the input, both from 1, everything the output cannot hold
// exactly; for ANSI, at the byte that wrote the cell concerned.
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
