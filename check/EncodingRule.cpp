// Text saved as UTF-8: valid multi-byte sequences (such as E2 94 80 for a
// box line), which a caller's CP437 screen shows as two or three glyphs.
// CP437 art makes valid two-byte sequences by chance (C4 BF is "─┐"), so
// the text counts as UTF-8 only when every byte above 0x7F belongs to a
// sequence and one sequence is more than a chance pair: three or four bytes
// long, or a Latin-1 letter (lead byte C2 or C3).
#include <cstdio>
#include <string>

#include "check/ByteSearch.h"
#include "check/Quote.h"
#include "check/Rules.h"

namespace check {

namespace {
// Length of a valid UTF-8 sequence of two to four bytes at `at`, or 0.
std::size_t sequenceAt(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(at);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || at + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
    // Overlong three- and four-byte forms, surrogates, beyond U+10FFFF.
    unsigned char second = byte(at + 1);
    if (lead == 0xE0 && second < 0xA0) return 0;
    if (lead == 0xED && second >= 0xA0) return 0;
    if (lead == 0xF0 && second < 0x90) return 0;
    if (lead == 0xF4 && second >= 0x90) return 0;
    return length;
}
}  // namespace

void checkUtf8(const FileText& file, FileFindings& findings) {
    std::string_view text = file.bytes().substr(0, file.textEnd());
    std::size_t first = std::string_view::npos;
    std::size_t firstLength = 0;
    std::size_t count = 0;
    bool telling = false;
    // Plain ASCII, most of many files, is passed sixteen bytes at a time.
    for (std::size_t at = findHighByte(text, 0); at < text.size(); at = findHighByte(text, at + 1)) {
        auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = sequenceAt(text, at);
        if (length == 0) return;  // a byte of CP437 text
        telling = telling || length > 2 || lead <= 0xC3;
        if (count++ == 0) {
            first = at;
            firstLength = length;
        }
        at += length - 1;
    }
    if (!telling) return;
    std::string hex;
    for (std::size_t k = 0; k < firstLength; ++k) {
        char digits[4];
        std::snprintf(digits, sizeof digits, k == 0 ? "%02X" : " %02X", static_cast<unsigned char>(text[first + k]));
        hex += digits;
    }
    std::string_view bytes = text.substr(first, firstLength);
    findings.add(Span{first, first + firstLength}, "utf-8",
                 "text saved as UTF-8 (" + std::to_string(count) + (count == 1 ? " sequence" : " sequences") +
                     "): the bytes " + hex + " show as " + quoted(bytes) + " to a caller");
}

}  // namespace check
