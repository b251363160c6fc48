// What an "@" that the viewer shows as written looks like: a code in the
// wrong letter case or one letter off, a colour code with a bad digit, a
// code of the host BBS, an unknown @WORD@, or no code at all (an address,
// a price). Offsets count from 0 in the line as the scanner saw it.
#pragma once

#include <cstddef>
#include <string_view>

#include "codes/Token.h"

namespace codes {

enum class LiteralKind : std::uint8_t {
    plain,         // nothing code-like begins here
    hostCode,      // valid on the host BBS, not simulated by the viewer
    wrongCase,     // a code of the viewer in other letter case; suggestion holds it
    misspelt,      // one letter off a code of the viewer; suggestion holds it
    colourDigits,  // the @BF@ shape with a digit outside 0-9 and A-F
    unknownWord,   // "@", a word of letters and digits, "@"
};

struct LiteralReading {
    LiteralKind kind = LiteralKind::plain;
    std::size_t length = 1;       // bytes from the "@" that look like the code
    std::string_view suggestion;  // the code probably meant, from the code tables; may be empty
    bool upperCaseFixes = false;  // colourDigits: the code is valid with its letters made upper case
};

// Reads the literal token (whose first byte is "@") of the line.
LiteralReading readLiteral(std::string_view line, const Token& literal);

}  // namespace codes
