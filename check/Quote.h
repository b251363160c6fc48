// File text and names quoted for a report: printable ASCII as it is, every
// control byte and every byte above 0x7F as its CP437 glyph in UTF-8, so a
// hostile file cannot drive the terminal that shows the findings.
#pragma once

#include <string>
#include <string_view>

namespace check {

std::string quoted(std::string_view bytes);

}  // namespace check
