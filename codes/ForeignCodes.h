// Codes of other BBS dialects as they would stand in a display file of
// another dialect, where the viewer shows them as written: PCBoard's @Xbf
// and its own @WORD@ codes, pipe codes |nn, Ctrl-A codes, WWIV heart codes
// (Ctrl-C and a digit) and ANSI escape sequences. Offsets count from 0.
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

// The length of the code of one dialect at the start of `text`, which
// begins with that dialect's lead byte; 0 when it begins none.
std::size_t pcboardCodeAt(std::string_view text);
std::size_t pipeCodeAt(std::string_view text);
std::size_t ctrlACodeAt(std::string_view text);
std::size_t wwivCodeAt(std::string_view text);
// ESC "[", parameter bytes, one final byte; unfinished, it runs to the text's end.
std::size_t ansiSequenceAt(std::string_view text);
// The ESC "[" pairs in the bytes.
int escapeSequencesIn(std::string_view bytes);

}  // namespace codes
