// How the text forms write a cell's CP437 byte: as the UTF-8 of its glyph,
// or, for a terminal that shows CP437 itself, as the byte, with the glyphs
// of control bytes given stand-ins so that no control byte is written.
#pragma once

#include <cstdint>
#include <string>

#include "screen/Cp437.h"

enum class GlyphEncoding { utf8, cp437 };

inline void appendGlyph(std::string& out, std::uint8_t byte, GlyphEncoding encoding) {
    if (encoding == GlyphEncoding::cp437) {
        out += static_cast<char>(cp437TerminalByte(byte));
    } else {
        out += cp437Glyph(byte);
    }
}
