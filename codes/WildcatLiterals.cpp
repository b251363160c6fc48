// Reading literal "@"s. A word is what stands between the "@" and the next
// "@"; it is compared with the words of the control and variable codes
// ignoring letter case, then allowing one letter changed, added or left out.
#include "codes/WildcatLiterals.h"

#include "codes/ControlCodes.h"
#include "codes/HostCodes.h"
#include "codes/VariableTable.h"
#include "codes/WildcatScanner.h"

namespace codes {

namespace {
constexpr std::size_t longestWord = 12;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool isWordByte(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// One letter changed, added or left out, letter case ignored.
bool oneEditApart(std::string_view a, std::string_view b) {
    if (a.size() < b.size()) std::swap(a, b);
    if (a.size() - b.size() > 1) return false;
    std::size_t i = 0;
    while (i < b.size() && upper(a[i]) == upper(b[i])) ++i;
    if (a.size() == b.size()) return sameIgnoringCase(a.substr(i + 1), b.substr(i + 1));
    return sameIgnoringCase(a.substr(i + 1), b.substr(i));
}

// The words of the viewer's codes, "@" taken off both ends.
template <typename Visit>
void eachCodeWord(Visit&& visit) {
    for (const ControlRow& row : controlTable)
        if (visit(row.code.substr(1, row.code.size() - 2), row.code)) return;
    for (int r = 0; r < variableRowCount; ++r) {
        if (r == nodeNumberRow) continue;
        std::string_view code = variableTable[r].code;
        if (visit(code.substr(1, code.size() - 2), code)) return;
    }
}

bool isHostCode(std::string_view word) {
    for (const HostCodeRow& row : hostCodeTable) {
        if (word == row.word) return !row.takesArgument;
        if (row.takesArgument && word.size() > row.word.size() + 1 && word.substr(0, row.word.size()) == row.word &&
            word[row.word.size()] == ' ')
            return true;
    }
    return false;
}
}  // namespace

LiteralReading readLiteral(std::string_view line, const Token& literal) {
    std::string_view text = line.substr(literal.offset);
    LiteralReading reading;
    std::size_t closing = text.find('@', 1);
    if (closing == std::string_view::npos) return reading;
    std::string_view word = text.substr(1, closing - 1);
    std::size_t length = closing + 1;
    if (isHostCode(word)) return {LiteralKind::hostCode, length, {}, false};
    if (literal.length == 4) {
        // The scanner took it for a colour code: say what is wrong with the digits.
        bool fixable = hexDigitValue(upper(word[0])) >= 0 && hexDigitValue(upper(word[1])) >= 0;
        bool wordLike = isWordByte(word[0]) && isWordByte(word[1]);
        if (fixable || !wordLike) return {LiteralKind::colourDigits, length, {}, fixable};
    }
    if (word.empty() || word.size() > longestWord) return reading;
    for (char c : word)
        if (!isWordByte(c)) return reading;
    reading.length = length;
    reading.kind = LiteralKind::unknownWord;
    eachCodeWord([&](std::string_view codeWord, std::string_view code) {
        if (!sameIgnoringCase(word, codeWord)) return false;
        reading.kind = LiteralKind::wrongCase;
        reading.suggestion = code;
        return true;
    });
    if (reading.kind == LiteralKind::wrongCase || word.size() < 3) return reading;
    eachCodeWord([&](std::string_view codeWord, std::string_view code) {
        if (codeWord.size() < 3 || !oneEditApart(word, codeWord)) return false;
        reading.kind = LiteralKind::misspelt;
        reading.suggestion = code;
        return true;
    });
    return reading;
}

}  // namespace codes
