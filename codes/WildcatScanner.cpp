// The scanner of the viewer's @-codes. Every code but the node number row
// begins and ends with "@" and holds no other "@", so a code begins the text
// exactly when the text up to the next "@" equals it: that comparison
// replaces trying each row's prefix in turn and gives the same winner.
#include "codes/WildcatScanner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "codes/ControlCodes.h"
#include "codes/VariableTable.h"

namespace codes {

namespace {

// The rows of the variable table grouped by the letter after their "@", each
// group in table order, built once at compile time from the table's text.
struct LetterIndex {
    std::array<std::uint8_t, 27> start{};  // rows of letter L: order[start[L] .. start[L + 1])
    std::array<std::uint8_t, variableRowCount> order{};
};

constexpr int letterOf(std::string_view code) {
    char c = code.size() > 1 ? code[1] : '\0';
    return c >= 'A' && c <= 'Z' ? c - 'A' : -1;
}

LetterIndex buildIndex() {
    LetterIndex index;
    std::array<int, 26> counts{};
    for (int row = 0; row < variableRowCount; ++row)
        if (row != nodeNumberRow) ++counts[static_cast<std::size_t>(letterOf(variableTable[row].code))];
    int sum = 0;
    for (std::size_t l = 0; l < 26; ++l) {
        index.start[l] = static_cast<std::uint8_t>(sum);
        sum += counts[l];
    }
    index.start[26] = static_cast<std::uint8_t>(sum);
    std::array<int, 26> filled{};
    for (int row = 0; row < variableRowCount; ++row) {
        if (row == nodeNumberRow) continue;
        auto l = static_cast<std::size_t>(letterOf(variableTable[row].code));
        index.order[static_cast<std::size_t>(index.start[l] + filled[l]++)] = static_cast<std::uint8_t>(row);
    }
    return index;
}


// Built before main from the table, which is constant-initialised.
const LetterIndex letterIndexTable = buildIndex();

const LetterIndex& letterIndex() { return letterIndexTable; }

bool nodeNumberMatches(std::string_view text) {
    if (text.substr(0, nodeNumberPrefix.size()) != nodeNumberPrefix) return false;
    return readsAsPositiveNumber(text.substr(nodeNumberPrefix.size(), nodeNumberDigits));
}

Token token(TokenKind kind, std::size_t offset, std::size_t length) {
    Token t;
    t.kind = kind;
    t.offset = static_cast<std::uint32_t>(offset);
    t.length = static_cast<std::uint32_t>(length);
    return t;
}


}  // namespace

const ControlRow* matchControl(std::string_view text, std::size_t closing) {
    if (closing == std::string_view::npos) return nullptr;
    for (const ControlRow& row : controlTable)
        if (row.code.size() == closing + 1 && std::memcmp(row.code.data(), text.data(), closing + 1) == 0) return &row;
    return nullptr;
}

int matchVariable(std::string_view text, std::size_t closing) {
    if (closing != std::string_view::npos) {
        std::string_view word = text.substr(0, closing + 1);
        int letter = letterOf(word);
        if (letter >= 0) {
            const LetterIndex& index = letterIndex();
            for (int k = index.start[static_cast<std::size_t>(letter)]; k < index.start[static_cast<std::size_t>(letter) + 1]; ++k) {
                int row = index.order[static_cast<std::size_t>(k)];
                std::string_view code = variableTable[row].code;
                if (code.size() == word.size() && std::memcmp(code.data(), word.data(), word.size()) == 0) return row;
            }
        }
    }
    // The rows before the node number row are no beginning of it, and no
    // row after it begins with "@NODE", so trying it last keeps the order.
    return nodeNumberMatches(text) ? nodeNumberRow : -1;
}

Token WildcatScanner::codeAt(std::size_t at) const {
    std::string_view text = line_.substr(at);
    std::size_t next = nextAt(line_, at + 1);
    std::size_t closing = next == std::string_view::npos ? next : next - at;
    if (const ControlRow* row = matchControl(text, closing)) {
        Token t = token(TokenKind::control, at, row->code.size());
        t.control = row->control;
        return t;
    }
    if (substitution_) {
        int row = matchVariable(text, closing);
        if (row >= 0) {
            // A code cut short by the line's end consumes what is left.
            Token t = token(TokenKind::variable, at, std::min(variableTable[row].consumed(), text.size()));
            t.variable = static_cast<std::uint16_t>(row);
            return t;
        }
    }
    if (closing == 3) return colourAt(at, text[1], text[2]);
    return token(TokenKind::literal, at, 1);
}



}  // namespace codes
