// Codes of other BBS dialects as they would stand in a display file of the
// viewer's own dialect, where the viewer shows them as written: PCBoard's
// @Xbf and its own @WORD@ codes, pipe codes |nn, Ctrl-A codes, WWIV heart
// codes (Ctrl-C and a digit) and ANSI escape sequences. Offsets count from 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "codes/Dialect.h"

namespace codes {


struct ForeignCode {
    Dialect dialect;
    std::size_t length;  // bytes of the code from its first
};

// The code of another dialect that begins at `at`, if any.
std::optional<ForeignCode> foreignCodeAt(std::string_view line, std::size_t at);

}  // namespace codes
