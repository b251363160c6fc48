// The glyphs of the PC's character set (code page 437): every byte 0x00-0xFF
// as the Unicode character the PC screen shows for it, so that no byte of a
// display file ever reaches the terminal as a control character.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The Unicode code point shown for a CP437 byte; 0x00 is shown as a blank.
char32_t cp437CodePoint(std::uint8_t byte);

// The same glyph as UTF-8 bytes (1 to 3 of them).
std::string_view cp437Glyph(std::uint8_t byte);

// The byte sent for a glyph to a terminal that shows CP437 itself: the byte
// unchanged, except that a byte the terminal would take as a control
// (0x00-0x1F, 0x7F) is sent as a printable byte of like shape.
std::uint8_t cp437TerminalByte(std::uint8_t byte);

// The CP437 byte that shows a code point, if any; ASCII maps to itself.
std::optional<std::uint8_t> cp437FromCodePoint(char32_t codePoint);

// Bytes that show as an empty cell: 0x00, the space and 0xFF.
constexpr bool cp437IsBlank(std::uint8_t byte) { return byte == 0x00 || byte == 0x20 || byte == 0xFF; }

// Appends a code point as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);
