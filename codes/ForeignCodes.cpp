// Recognising the codes of other dialects, by the forms each dialect uses.
#include "codes/ForeignCodes.h"

#include "codes/DialectTable.h"

namespace codes {

namespace {
// Tells whether a byte in one dialect's file begins another dialect's code, and how long that code
// is. foreignCodeAt picks the table row by lead byte and has its codeAt function measure the code.
// Those functions don't test the lead themselves, so callers must have matched it, and 0 means no
// code.
constexpr std::string_view pcboardWords[] = {"MORE", "WAIT", "POFF", "PON", "BEEP"};
constexpr std::string_view pipeWords[] = {"CL", "PA", "CR"};

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::size_t pcboardCodeAt(std::string_view text) {
    // The X must be upper case, the digits may be either, and no closing "@" is needed: "@X1f"
    // gives 4.
    if (text.size() >= 4 && text[1] == 'X' && isHex(text[2]) && isHex(text[3])) return 4;
    for (std::string_view word : pcboardWords)
        if (text.size() >= word.size() + 2 && text.substr(1, word.size()) == word && text[word.size() + 1] == '@')
            return word.size() + 2;
    return 0;
}

std::size_t pipeCodeAt(std::string_view text) {
    if (text.size() < 3) return 0;
    // "|31" gives 3 * 10 + 1 and is accepted; "|32" exceeds the limit and matches no word either,
    // so it gives 0.
    if (isDigit(text[1]) && isDigit(text[2]) && (text[1] - '0') * 10 + (text[2] - '0') <= 31) return 3;
    for (std::string_view word : pipeWords)
        if (text.substr(1, 2) == word) return 3;
    return 0;
}

std::size_t ctrlACodeAt(std::string_view text) { return text.size() >= 2 ? 2 : 0; }

std::size_t wwivCodeAt(std::string_view text) { return text.size() >= 2 && isDigit(text[1]) ? 2 : 0; }

std::size_t ansiSequenceAt(std::string_view text) {
    if (text.size() < 2 || text[1] != '[') return 0;
    std::size_t at = 2;
    while (at < text.size() && static_cast<unsigned char>(text[at]) >= 0x20 && static_cast<unsigned char>(text[at]) <= 0x3F) ++at;
    // In ESC "[1;31m" the loop stops at "m", index 6, and this makes the length 7. A byte outside
    // the final range is left out.
    if (at < text.size() && static_cast<unsigned char>(text[at]) >= 0x40 && static_cast<unsigned char>(text[at]) <= 0x7E) ++at;
    return at;
}

int escapeSequencesIn(std::string_view bytes) {
    int count = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == '\x1b' && bytes[i + 1] == '[') ++count;
    return count;
}

std::optional<ForeignCode> foreignCodeAt(std::string_view line, std::size_t at) {
    std::string_view text = line.substr(at);
    if (text.empty()) return std::nullopt;
    for (const DialectRow& row : dialectTable) {
        // The wildcat row shares "@" but has no codeAt; skipping it lets the pcboard row answer.
        if (row.codeAt == nullptr || row.lead != text[0]) continue;
        std::size_t length = row.codeAt(text);
        if (length == 0) return std::nullopt;
        return ForeignCode{row.dialect, length};
    }
    return std::nullopt;
}

}  // namespace codes
