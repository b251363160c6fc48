// Small art files of every format, written by the tests: a header, a
// palette and a font where the format has them, and cells that show where
// each lands. Each holds 3 x 2 cells or more: "ab" / "cd" style glyphs in
// distinct attributes.
#pragma once

#include <cstdint>
#include <string>

namespace artfiles {

// A SAUCE record (with a Ctrl-Z before it) for character art of this width.
std::string sauce(std::uint8_t dataType, std::uint8_t fileType, std::uint16_t width, std::uint8_t flags,
                  const std::string& fontName = "", int comments = 0);
// A palette of 16 colours, 6-bit channels, entry i = (i, 2i, 63 - i).
std::string palette();
// A font of `glyphs` glyphs `height` rows high: glyph g's rows all g & 0xFF.
std::string font(int height, int glyphs);

std::string bin();   // 4 columns by SAUCE: "abcd" / "efgh", attributes 0x1F, 0x2E, ...
std::string adf();
std::string idf();   // 3 columns, a run of five "x" in 0x4E
std::string tnd();   // 24-bit colours and a move
std::string xbin(bool compressed, bool withPalette, bool withFont, bool manyGlyphs);

}  // namespace artfiles
