// The SAUCE record that art editors append after the Ctrl-Z ending a file:
// the last 128 bytes, beginning "SAUCE00", with the title (35 bytes from
// offset 7), the author (20 bytes from offset 42), the data and file type
// (offsets 94, 95), the width and height of character art (16-bit
// little-endian at 96 and 98) and the flags (105; bit 0: iCE colours); the
// comment block ("COMNT" and 64 bytes a line, the line count at offset 104)
// stands just before it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codes {

struct SauceRecord {
    std::string_view title;   // trailing blanks and NULs taken off
    std::string_view author;
    std::size_t size = 128;   // bytes at the file's end: the record and its comment block, if any
    std::uint8_t dataType = 0;   // 1: character art
    std::uint8_t fileType = 0;   // with character art, 1: ANSI
    std::uint16_t width = 0;     // columns of character art; 0 when not given
    std::uint16_t height = 0;    // rows
    bool iceColours = false;     // backgrounds 8-15 bright instead of blinking
};

inline constexpr std::size_t sauceRecordSize = 128;

// The record at the end of the file's bytes, if there is one.
std::optional<SauceRecord> readSauce(std::string_view fileBytes);

// Sets the width of character art in the record at the end of the bytes,
// when there is one that gives a width.
void setSauceWidth(std::string& fileBytes, std::uint16_t width);

// The text of an ANSI file: up to its first Ctrl-Z, and never into a SAUCE
// record (or its comment block) that has no Ctrl-Z before it.
std::string_view ansiText(std::string_view fileBytes);

}  // namespace codes
