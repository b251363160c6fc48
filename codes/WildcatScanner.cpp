// The scanner of the viewer's @-codes. Every code but the node number row
// begins and ends with "@" and holds no other "@", so a code begins the text
// exactly when the text up to the next "@" equals it: that comparison
// replaces trying each row's prefix in turn and gives the same winner.
#include "codes/WildcatScanner.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "codes/ControlCodes.h"
#include "codes/VariableTable.h"

namespace codes {

namespace {

// Every control and variable code but the node number row, found by a hash
// of its length and two of its letters: one probe for most words, instead
// of comparing a word with each code in turn.
struct CodeIndex {
    static constexpr std::size_t slots = 256;
    struct Slot {
        std::uint8_t length = 0;  // 0: empty
        bool control = false;
        std::uint8_t row = 0;     // in controlTable or variableTable
        const char* code = nullptr;
    };
    std::array<Slot, slots> slot{};

    static std::size_t hash(const char* word, std::size_t length) {
        return (static_cast<unsigned char>(word[1]) * 7u + static_cast<unsigned char>(word[length - 2]) * 3u +
                static_cast<unsigned>(length)) % slots;
    }
    void add(std::string_view code, bool control, std::size_t row) {
        std::size_t h = hash(code.data(), code.size());
        while (slot[h].length != 0) h = (h + 1) % slots;
        slot[h] = Slot{static_cast<std::uint8_t>(code.size()), control, static_cast<std::uint8_t>(row), code.data()};
    }
};

CodeIndex buildIndex() {
    CodeIndex index;
    for (std::size_t row = 0; row < std::size(controlTable); ++row) index.add(controlTable[row].code, true, row);
    for (int row = 0; row < variableRowCount; ++row)
        if (row != nodeNumberRow) index.add(variableTable[row].code, false, static_cast<std::size_t>(row));
    return index;
}

// Built before main from the tables, which are constant-initialised.
const CodeIndex codeIndex = buildIndex();

template <typename Word>
Word load(const char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The `length` bytes (4 to 16) of a and b are equal: two overlapping loads
// a side instead of a loop.
bool sameBytes(const char* a, const char* b, std::size_t length) {
    if (length >= 8)
        return load<std::uint64_t>(a) == load<std::uint64_t>(b) &&
               load<std::uint64_t>(a + length - 8) == load<std::uint64_t>(b + length - 8);
    return load<std::uint32_t>(a) == load<std::uint32_t>(b) &&
           load<std::uint32_t>(a + length - 4) == load<std::uint32_t>(b + length - 4);
}

// The slot of the code that `word` (from "@" to the next "@") spells, or nullptr.
const CodeIndex::Slot* findCode(std::string_view word) {
    if (word.size() < 4 || word.size() > 16) return nullptr;
    for (std::size_t h = CodeIndex::hash(word.data(), word.size());; h = (h + 1) % CodeIndex::slots) {
        const CodeIndex::Slot& slot = codeIndex.slot[h];
        if (slot.length == 0) return nullptr;
        if (slot.length == word.size() && sameBytes(slot.code, word.data(), word.size())) return &slot;
    }
}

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
    const CodeIndex::Slot* slot = findCode(text.substr(0, closing + 1));
    return slot && slot->control ? &controlTable[slot->row] : nullptr;
}

int matchVariable(std::string_view text, std::size_t closing) {
    if (closing != std::string_view::npos) {
        const CodeIndex::Slot* slot = findCode(text.substr(0, closing + 1));
        if (slot && !slot->control) return slot->row;
    }
    // The rows before the node number row are no beginning of it, and no
    // row after it begins with "@NODE", so trying it last keeps the order.
    return nodeNumberMatches(text) ? nodeNumberRow : -1;
}

Token WildcatScanner::codeAt(std::size_t at) const {
    std::string_view text = line_.substr(at);
    std::size_t next = nextAt(line_, at + 1);
    std::size_t closing = next == std::string_view::npos ? next : next - at;
    const CodeIndex::Slot* slot = closing == std::string_view::npos ? nullptr : findCode(text.substr(0, closing + 1));
    if (slot && slot->control) {
        const ControlRow& row = controlTable[slot->row];
        Token t = token(TokenKind::control, at, row.code.size());
        t.control = row.control;
        return t;
    }
    if (substitution_) {
        int row = slot ? slot->row : nodeNumberMatches(text) ? nodeNumberRow : -1;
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
