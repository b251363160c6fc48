// The SAUCE record that art editors append after the Ctrl-Z ending a file:
// the last 128 bytes, beginning "SAUCE00", with the title (35 bytes from
// offset 7) and the author (20 bytes from offset 42); the comment block
// ("COMNT" and 64 bytes a line, the line count at offset 104) stands just
// before it.
#pragma once

#include <optional>
#include <string_view>

namespace codes {

struct SauceRecord {
    std::string_view title;   // trailing blanks and NULs taken off
    std::string_view author;
    std::size_t size = 128;   // bytes at the file's end: the record and its comment block, if any
};

inline constexpr std::size_t sauceRecordSize = 128;

// The record at the end of the file's bytes, if there is one.
std::optional<SauceRecord> readSauce(std::string_view fileBytes);

}  // namespace codes
