// The scanner of the viewer's @-codes: which bytes of a line become which
// tokens, in the order the kinds are tried.
#include <gtest/gtest.h>

#include <string>

#include "codes/VariableTable.h"
#include "codes/WildcatScanner.h"

namespace {
// The tokens of a line, one a word: t'text' l'literal' c<attribute in hex>
// k'control' v'variable'. The tokens must cover the line in order.
std::string tokensOf(std::string_view line, bool substitution) {
    codes::WildcatScanner scanner(substitution);
    scanner.reset(line);
    std::string words;
    std::size_t covered = 0;
    codes::Token t;
    while (scanner.next(t)) {
        EXPECT_EQ(t.offset, covered);
        EXPECT_GT(t.length, 0u);
        covered = t.offset + t.length;
        if (!words.empty()) words += ' ';
        std::string bytes(t.bytes(line));
        switch (t.kind) {
            case codes::TokenKind::text: words += "t'" + bytes + "'"; break;
            case codes::TokenKind::literal: words += "l'" + bytes + "'"; break;
            case codes::TokenKind::control: words += "k'" + bytes + "'"; break;
            case codes::TokenKind::variable: words += "v'" + bytes + "'"; break;
            case codes::TokenKind::colour: {
                static const char hex[] = "0123456789ABCDEF";
                words += 'c';
                words += hex[t.colour.value >> 4];
                words += hex[t.colour.value & 15];
                break;
            }
        }
    }
    EXPECT_EQ(covered, line.size());
    return words;
}

struct ScanCase {
    const char* line;
    bool substitution;
    const char* tokens;
};

const ScanCase scanCases[] = {
    {"@1F@Hello ", true, "c1F t'Hello '"},
    {"@9E@", true, "c9E"},
    {"@1f@Hello ", true, "l'@1f@' t'Hello '"},  // a bad digit: all four shown, the scan goes on after them
    {"@XY@Z ", true, "l'@XY@' t'Z '"},
    {"@12@34@ ", true, "c12 t'34' l'@' t' '"},
    {"a@b ", true, "t'a' l'@' t'b '"},
    {"@@@@ ", true, "l'@' l'@' l'@' l'@' t' '"},
    {"@cls@ ", true, "l'@' t'cls' l'@' t' '"},
    {"x@CLS@@PAUSE@@ENTER@@NOPAUSE@@NOSTOP@ ", false,
     "t'x' k'@CLS@' k'@PAUSE@' k'@ENTER@' k'@NOPAUSE@' k'@NOSTOP@' t' '"},
    {"@CLS", true, "l'@' t'CLS'"},
    {"@USER@1F@x ", false, "l'@' t'USER' c1F t'x '"},  // the code's closing "@" opens a colour code
    {"@USER@1F@x ", true, "v'@USER@' t'1F' l'@' t'x '"},
    {"@ID@ ", true, "v'@ID@' t' '"},
    {"@ID@ ", false, "l'@ID@' t' '"},
    {"@LAST@@LASTCALL@@LASTNEW@ ", true, "v'@LAST@' v'@LASTCALL@' v'@LASTNEW@' t' '"},
    {"@NODE@ ", true, "v'@NODE@' t' '"},
    {"@NODE001@ ", true, "v'@NODE001@' t' '"},
    {"@NODE5@xy! ", true, "v'@NODE5@xy' t'! '"},  // nine characters, whatever they are
    {"@NODE5@", true, "v'@NODE5@'"},            // cut short by the line's end
    {"@NODE000@ ", true, "l'@' t'NODE000' l'@' t' '"},
    {"@NODEABC@ ", true, "l'@' t'NODEABC' l'@' t' '"},
    {"@User@ ", true, "l'@' t'User' l'@' t' '"},
    {"", true, ""},
};

TEST(WildcatScannerTest, TokensOfLines) {
    for (const ScanCase& c : scanCases) EXPECT_EQ(tokensOf(c.line, c.substitution), c.tokens) << c.line;
}

TEST(WildcatScannerTest, EveryVariableCodeIsFoundWhereverItStands) {
    for (int row = 0; row < codes::variableRowCount; ++row) {
        std::string code(codes::variableTable[row].code);
        if (row == codes::nodeNumberRow) code = "@NODE042@";
        std::string line = "a@" + code + "@b";
        EXPECT_EQ(tokensOf(line, true), "t'a' l'@' v'" + code + "' l'@' t'b'") << code;
    }
}
}  // namespace
