// The escaping of outside text for the terminal, byte by byte over UTF-8.
#include "text/SafeText.h"

#include <cstdint>

namespace {
// Rewrites outside text so that control bytes, undecodable bytes and certain code points appear as
// visible ASCII escapes, while the rest passes through unchanged. safeText consumes the input from
// the front and asks utf8SequenceAt about bytes from 0x80 up. A length of 0 from there means the
// byte is escaped by itself.
constexpr char hexDigits[] = "0123456789ABCDEF";

bool escapedCodePoint(std::uint32_t c) {
    return c <= 0x9F || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}
}  // namespace

std::size_t utf8SequenceAt(std::string_view text, std::uint32_t& codePoint) {
    if (text.empty()) return 0;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(0);
    std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || text.size() < length) return 0;
    // Keeps the lead byte's payload bits: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // For E2 80 AE the value grows from 2 to 0x80 to 0x202E.
    codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        codePoint = codePoint << 6 | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < least[length] || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) return 0;
    return length;
}

std::string safeText(std::string_view outside) {
    std::string shown;
    shown.reserve(outside.size());
    while (!outside.empty()) {
        auto b = static_cast<unsigned char>(outside.front());
        if (b >= 0x20 && b < 0x7F) {
            shown += outside.front();
            outside.remove_prefix(1);
            continue;
        }
        if (b < 0x20 || b == 0x7F) {
            shown += '^';
            // Flipping bit 6 gives the caret letter: 0x1B becomes "^[" and 0x7F becomes "^?".
            shown += static_cast<char>(b ^ 0x40);
            outside.remove_prefix(1);
            continue;
        }
        std::uint32_t codePoint = 0;
        std::size_t length = utf8SequenceAt(outside, codePoint);
        if (length == 0) {
            shown += "\\x";
            shown += hexDigits[b >> 4];
            shown += hexDigits[b & 15];
            // Only one byte is dropped, so a valid character right after a broken lead byte is
            // still decoded.
            outside.remove_prefix(1);
            continue;
        }
        if (escapedCodePoint(codePoint)) {
            shown += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) shown += hexDigits[(codePoint >> shift) & 15];
        } else {
            shown += outside.substr(0, length);
        }
        outside.remove_prefix(length);
    }
    return shown;
}
