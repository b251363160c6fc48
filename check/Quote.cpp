// Quoting bytes as CP437 glyphs.
#include "check/Quote.h"

#include "screen/Cp437.h"

namespace check {

std::string quoted(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out.push_back(c);
        } else if (byte == 0) {
            out += "\xE2\x90\x80";  // the NUL picture: the PC shows a blank, which would hide it
        } else {
            out += cp437Glyph(byte);
        }
    }
    return out;
}

}  // namespace check
