// UTF-8 repair by CP437 glyphs, FNV-1a and base64.
#include "gallery/SiteText.h"

#include <cstdio>

#include "export/HtmlExport.h"
#include "screen/Cp437.h"

namespace gallery {

namespace {

// The length of the valid UTF-8 sequence at `at`, or 0.
std::size_t sequenceLength(std::string_view s, std::size_t at) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(at);
    // The lead byte's top bits tell the length: 110 means 2, 1110 means 3, 11110 means 4. A
    // continuation byte or anything from 0xF8 up gives 0.
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || at + length > s.size()) return 0;
    // The mask keeps the lead's data bits, 0x0F for length 3. E2 82 AC starts as 2, becomes 0x82
    // and ends as 0x20AC.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (byte(at + k) & 0x3F);
    }
    // The least code point for each length, so overlong forms are refused: C0 80 decodes to 0,
    // below 0x80. Surrogates and values past 0x10FFFF fail in the next test.
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string shownText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = sequenceLength(bytes, at);
        auto lead = static_cast<std::uint8_t>(bytes[at]);
        // Control bytes are valid UTF-8 but get a glyph too, line breaks and tabs included. Only
        // one byte is passed over, so in C3 41 the "A" survives.
        if (length == 0 || lead < 0x20 || lead == 0x7F) {
            out += cp437Glyph(lead);
            ++at;
        } else {
            out += bytes.substr(at, length);
            at += length;
        }
    }
    return out;
}

std::string cp437Text(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        auto byte = static_cast<std::uint8_t>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += cp437Glyph(byte);
        }
    }
    return out;
}

// Repair comes first, so that escaping works on valid text.
std::string htmlText(std::string_view bytes) { return escapeHtml(shownText(bytes)); }

std::string contentHash(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // The product wraps modulo 2^64, as FNV-1a requires. No bytes at all give the starting value,
    // "cbf29ce484222325".
    for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    char text[17];
    // Padded with zeros to 16 digits, plus the closing null.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string base64OfHex(std::string_view hex) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Takes digits in either letter case; `hex` must hold nothing but hex digits, as no check is
    // made.
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string bytes;
    for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
        bytes += static_cast<char>(nibble(hex[k]) << 4 | nibble(hex[k + 1]));
    std::string out;
    // Three bytes make four characters, and "=" fills a short last group: "4d616e" gives "TWFu",
    // "4d" gives "TQ==". The 32 bytes of a SHA-256 give 44 characters, the last one "=".
    for (std::size_t k = 0; k < bytes.size(); k += 3) {
        std::uint32_t group = static_cast<unsigned char>(bytes[k]) << 16;
        if (k + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[k + 1]) << 8;
        if (k + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[k + 2]);
        out += digits[group >> 18 & 63];
        out += digits[group >> 12 & 63];
        out += k + 1 < bytes.size() ? digits[group >> 6 & 63] : '=';
        out += k + 2 < bytes.size() ? digits[group & 63] : '=';
    }
    return out;
}

}  // namespace gallery
