// What --info shows of a file: its art format and size in cells, and its
// SAUCE record (title, author, group, date, size, font, flags, comments),
// one fact a line, the record's CP437 texts as UTF-8 with no control byte.
#pragma once

#include <string>
#include <string_view>

namespace art {

std::string describeArt(std::string_view fileName, std::string_view bytes);

}  // namespace art
