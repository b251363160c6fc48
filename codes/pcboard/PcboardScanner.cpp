// PCBoard codes of one line; codes are compared exactly, upper case only,
// except the two hex digits of "@X", which count in either case.
#include "codes/pcboard/PcboardScanner.h"

#include "codes/ScanHelpers.h"
#include "codes/VariableTable.h"

namespace codes {

namespace {
using Op = ColourChange::Op;

bool isWordCharacter(char c) { return (c >= 'A' && c <= 'Z') || isDecimal(c); }
}  // namespace

// Looks up each variable's row in variableTable once, so codeAt only has to compare prefixes;
// "@BOARDNAME@", for one, gets the row whose code is "@BBS@".
PcboardScanner::PcboardScanner() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i] = -1;
        for (int row = 0; row < variableRowCount; ++row)
            if (variableTable[row].code == pcboardVariables[i].ours) rows_[i] = row;
    }
}

Token PcboardScanner::codeAt(std::size_t at) const {
    std::string_view rest = line_.substr(at);
    if (rest.size() >= 4 && rest[1] == 'X') {
        int b = anyCaseHexValue(rest[2]);
        int f = anyCaseHexValue(rest[3]);
        // "@X1F" gives 1 * 16 + 15 = 31, the attribute 0x1F. With a bad digit the tests below
        // still run, so "@XYZ@" ends as a literal.
        if (b >= 0 && f >= 0) {
            int value = b * 16 + f;
            if (value == 0x00) return colourToken(at, 4, Op::save, 0);
            if (value == 0xFF) return colourToken(at, 4, Op::restore, 0);
            return colourToken(at, 4, Op::attribute, value);
        }
    }
    for (const PcboardControl& row : pcboardControls)
        if (rest.starts_with(row.code)) return controlToken(at, row.code.size(), row.control);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // A row of -1 must not reach the cast below, which would turn it into 65535; such a code
        // falls through to the literal test.
        if (rows_[i] < 0 || !rest.starts_with(pcboardVariables[i].code)) continue;
        Token token = makeToken(TokenKind::variable, at, pcboardVariables[i].code.size());
        token.variable = static_cast<std::uint16_t>(rows_[i]);
        return token;
    }
    std::size_t end = 1;
    while (end < rest.size() && isWordCharacter(rest[end])) ++end;
    // At least one word character is needed, so "@@" is no literal. The length 0 below tells next
    // that no code begins here.
    if (end > 1 && end < rest.size() && rest[end] == '@') return makeToken(TokenKind::literal, at, end + 1);
    return makeToken(TokenKind::text, at, 0);
}

bool PcboardScanner::next(Token& token) {
    if (at_ >= line_.size()) return false;
    if (line_[at_] == '@') {
        token = codeAt(at_);
        if (token.length > 0) {
            at_ += token.length;
            return true;
        }
    }
    // Starting one past at_ takes in an "@" that begins no code and makes every token at least one
    // byte long. In "a@b@CLS@" the run passes the first "@" and stops at offset 3.
    std::size_t end = at_ + 1;
    for (;;) {
        end += textUntil(line_, end, '@');
        if (end >= line_.size() || codeAt(end).length > 0) break;
        ++end;
    }
    token = makeToken(TokenKind::text, at_, end - at_);
    at_ = end;
    return true;
}

}  // namespace codes
