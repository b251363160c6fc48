// The SAUCE record that art editors append after the Ctrl-Z ending a file:
// the last 128 bytes, beginning "SAUCE00", with the title (35 bytes from
// offset 7), the author (20 from 42), the group (20 from 62), the date
// (CCYYMMDD at 82), the original file size (32-bit at 90), the data and
// file type (offsets 94, 95), the width and height of character art
// (16-bit at 96 and 98; binary text keeps half its width in the file type),
// the flags (105; bit 0: iCE colours, bits 1-2 letter spacing 8 or 9 dots,
// bits 3-4 the aspect ratio) and the font's name (22 bytes from 106); the
// comment block ("COMNT" and 64 bytes a line, the line count at offset 104)
// stands just before it. Numbers are little-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codes {

struct SauceRecord {
    std::string_view title;   // trailing blanks and NULs taken off
    std::string_view author;
    std::string_view group;
    std::string_view date;
    std::size_t size = 128;   // bytes at the file's end: the record and its comment block, if any
    std::uint32_t fileSize = 0;
    std::uint8_t dataType = 0;   // 1: character art, 5: binary text, 6: XBin
    std::uint8_t fileType = 0;   // with character art, 1: ANSI
    std::uint16_t width = 0;     // columns of character art; 0 when not given
    std::uint16_t height = 0;    // rows
    bool iceColours = false;     // backgrounds 8-15 bright instead of blinking
    int letterSpacing = 0;       // 8 or 9 dots a cell; 0 when not given
    int aspect = 0;              // 1: stretched as on a CRT, 2: square pixels, 0: not given
    std::string_view fontName;   // "IBM VGA", "Amiga Topaz 1", ...
    std::vector<std::string_view> comments;
};

inline constexpr std::size_t sauceRecordSize = 128;

// The record at the end of the file's bytes, if there is one; its texts
// point into the bytes.
std::optional<SauceRecord> readSauce(std::string_view fileBytes);

// The columns a record gives art of its kind, 0 for none.
int sauceColumns(const SauceRecord& sauce);

// Sets the width of character art in the record at the end of the bytes,
// when there is one that gives a width.
void setSauceWidth(std::string& fileBytes, std::uint16_t width);

// The text of an ANSI file: up to its first Ctrl-Z, and never into a SAUCE
// record (or its comment block) that has no Ctrl-Z before it.
std::string_view ansiText(std::string_view fileBytes);

// The bytes before the record and its comment block and the Ctrl-Z that
// ends them; all of them when there is no record.
std::string_view beforeSauce(std::string_view fileBytes);

}  // namespace codes
