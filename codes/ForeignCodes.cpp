// Recognising the codes of other dialects, by the forms each dialect uses.
#include "codes/ForeignCodes.h"

namespace codes {

namespace {
// Tells which dialect's code begins at a given byte of a line and how many bytes it takes.
// foreignCodeAt cuts the line at that offset, chooses by the first byte, and hands "@", "|" and
// ESC to helpers that see the text from that byte on. The helpers keep no state, and their lengths
// include the introducer, so a caller can step over the whole code.
constexpr std::string_view pcboardWords[] = {"MORE", "WAIT", "POFF", "PON", "BEEP"};
constexpr std::string_view pipeWords[] = {"CL", "PA", "CR"};

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<ForeignCode> pcboard(std::string_view text) {
    if (text.size() >= 4 && text[1] == 'X' && isHex(text[2]) && isHex(text[3])) return ForeignCode{Dialect::pcboard, 4};
    // The closing "@" must follow the word at once: "@PON@" matches with 3 + 2 = 5 bytes, "@PONY@"
    // does not match.
    for (std::string_view word : pcboardWords)
        if (text.size() >= word.size() + 2 && text.substr(1, word.size()) == word && text[word.size() + 1] == '@')
            return ForeignCode{Dialect::pcboard, word.size() + 2};
    return std::nullopt;
}

std::optional<ForeignCode> pipe(std::string_view text) {
    if (text.size() < 3) return std::nullopt;
    // The value is read as two decimal digits, so "|31" is a code and "|32" is not.
    if (isDigit(text[1]) && isDigit(text[2]) && (text[1] - '0') * 10 + (text[2] - '0') <= 31)
        return ForeignCode{Dialect::pipe, 3};
    for (std::string_view word : pipeWords)
        if (text.substr(1, 2) == word) return ForeignCode{Dialect::pipe, 3};
    return std::nullopt;
}

// ESC "[", parameter bytes, one final byte; unfinished, it runs to the line's end.
std::optional<ForeignCode> ansi(std::string_view text) {
    if (text.size() < 2 || text[1] != '[') return std::nullopt;
    // Counting starts after ESC and "[": for ESC "[1;33m" the four parameter bytes bring it to 6
    // and the final "m" to 7.
    std::size_t at = 2;
    while (at < text.size() && static_cast<unsigned char>(text[at]) >= 0x20 && static_cast<unsigned char>(text[at]) <= 0x3F) ++at;
    if (at < text.size() && static_cast<unsigned char>(text[at]) >= 0x40 && static_cast<unsigned char>(text[at]) <= 0x7E) ++at;
    return ForeignCode{Dialect::ansi, at};
}
}  // namespace

std::optional<ForeignCode> foreignCodeAt(std::string_view line, std::size_t at) {
    // An offset equal to the line's size gives empty text and so no code; a larger one makes
    // substr throw.
    std::string_view text = line.substr(at);
    if (text.empty()) return std::nullopt;
    switch (text[0]) {
        case '@': return pcboard(text);
        case '|': return pipe(text);
        case 0x01:
            if (text.size() >= 2) return ForeignCode{Dialect::ctrlA, 2};
            return std::nullopt;
        case 0x03:
            if (text.size() >= 2 && isDigit(text[1])) return ForeignCode{Dialect::wwiv, 2};
            return std::nullopt;
        case 0x1B: return ansi(text);
        default: return std::nullopt;
    }
}

}  // namespace codes
