// The scanners of the pcboard, pipe and ctrl-a codes: a table of lines and
// the tokens each gives, written compactly (see describe), and detection of
// a file's dialect.
#include <gtest/gtest.h>

#include <string>

#include "codes/DialectCodecs.h"
#include "codes/VariableTable.h"

using codes::Dialect;

namespace {
// Tokens as text: T"..." text, L"..." literal, a=1F whole attribute,
// f=/b= foreground/background, fc=/bc= their colour keeping the bright and
// blink bits, + bright, ! blink, save, restore, K0.. a control, $NAME a
// variable by its code here.
std::string describe(Dialect dialect, std::string_view line) {
    std::unique_ptr<codes::LineScanner> scanner = codes::makeScanner(dialect);
    scanner->reset(line);
    std::string out;
    codes::Token t;
    // End of the tokens read so far. For "|15Hi|17x" it goes 3, 5, 8, 9, and each token must start
    // where the one before it ended, so a gap or an overlap fails.
    std::uint32_t covered = 0;
    while (scanner->next(t)) {
        EXPECT_EQ(t.offset, covered) << "tokens must cover the line in order";
        covered = t.offset + t.length;
        if (!out.empty()) out += ' ';
        char hex[8];
        using Op = codes::ColourChange::Op;
        switch (t.kind) {
            case codes::TokenKind::text: out += "T\"" + std::string(t.bytes(line)) + "\""; break;
            case codes::TokenKind::literal: out += "L\"" + std::string(t.bytes(line)) + "\""; break;
            case codes::TokenKind::control: out += "K" + std::to_string(static_cast<int>(t.control)); break;
            // The token carries an index into the shared variable table, so a code of another
            // dialect is printed under its name there: @BOARDNAME@ comes out as $@BBS@.
            case codes::TokenKind::variable: out += "$" + std::string(codes::variableTable[t.variable].code); break;
            case codes::TokenKind::colour:
                // No leading zero is written, so attribute 07 reads a=7. The value is formatted
                // for every operation, though the last four below don't print it.
                std::snprintf(hex, sizeof hex, "%X", t.colour.value);
                switch (t.colour.op) {
                    case Op::attribute: out += std::string("a=") + hex; break;
                    case Op::foreground: out += std::string("f=") + hex; break;
                    case Op::background: out += std::string("b=") + hex; break;
                    case Op::foregroundColour: out += std::string("fc=") + hex; break;
                    case Op::backgroundColour: out += std::string("bc=") + hex; break;
                    case Op::bright: out += "+"; break;
                    case Op::blink: out += "!"; break;
                    case Op::save: out += "save"; break;
                    case Op::restore: out += "restore"; break;
                }
                break;
        }
    }
    // Catches bytes left over after the last token. An empty line passes with no tokens at all.
    EXPECT_EQ(covered, line.size());
    return out;
}

// Control numbers as in Token.h.
constexpr int clearScreen = 0, pause = 1, enter = 2, noPause = 3, timedPause = 5, pagingOn = 6, bell = 7, newLine = 8;
// Builds the form describe gives a control, so rows can use the names above. Those numbers must
// follow the enumeration, since describe prints its raw value.
std::string K(int n) { return "K" + std::to_string(n); }

struct Case {
    Dialect dialect;
    std::string line;
    std::string tokens;
};

// Values are PC colours: |31 is 31 - 16 = 15, background F, and ctrl-a digit 4, blue in ANSI
// order, is background 1. What fails to be a code falls into two groups. Something with the form
// of a code but no meaning, such as |32, @XG1@ or @HOMEPHONE@, is a literal of its own. The rest,
// such as |1, |cl or @cls@, stays in the text around it, which is why "a|b|1|" is a single token.
TEST(DialectScanners, EachLineGivesItsTokens) {
    const Case cases[] = {
        // pipe: decimal, foreground 0-15, background 16-23, blinking 24-31
        {Dialect::pipe, "|15Hi|17x", "f=F T\"Hi\" b=1 T\"x\""},
        {Dialect::pipe, "|31|00", "b=F f=0"},
        {Dialect::pipe, "a|32b", "T\"a\" L\"|32\" T\"b\""},
        {Dialect::pipe, "a|b|1|", "T\"a|b|1|\""},
        {Dialect::pipe, "|CL|PA|CR|cl", K(clearScreen) + " " + K(pause) + " " + K(newLine) + " T\"|cl\""},
        // ctrl-a: letters either case, background digits in ANSI order
        {Dialect::ctrlA, "\x01h\x01R\x01" "4x", "+ fc=4 bc=1 T\"x\""},
        {Dialect::ctrlA, "\x01" "b\x01I\x01N", "fc=1 ! a=7"},
        {Dialect::ctrlA, "\x01L\x01p", K(clearScreen) + " " + K(pause)},
        {Dialect::ctrlA, "a\x01" "8b\x01", "T\"a\" L\"\x01" "8\" T\"b\" L\"\x01\""},
        // pcboard: @X with hex digits of either case; 00 and FF save and restore
        {Dialect::pcboard, "@X1fHi@X00@XFF", "a=1F T\"Hi\" save restore"},
        {Dialect::pcboard, "@XG1@x1F", "L\"@XG1@\" T\"x1F\""},
        {Dialect::pcboard, "@CLS@@MORE@@PAUSE@@WAIT@@POFF@@PON@@BEEP@",
         K(clearScreen) + " " + K(pause) + " " + K(timedPause) + " " + K(enter) + " " + K(noPause) + " " +
             K(pagingOn) + " " + K(bell)},
        {Dialect::pcboard, "@USER@ @BOARDNAME@@TIMELEFT@", "$@USER@ T\" \" $@BBS@ $@LEFT@"},
        {Dialect::pcboard, "a@b @HOMEPHONE@ @cls@", "T\"a@b \" L\"@HOMEPHONE@\" T\" @cls@\""},
    };
    // The dialect and the line are printed on failure, since rows have no names.
    for (const Case& c : cases) EXPECT_EQ(describe(c.dialect, c.line), c.tokens) << dialectName(c.dialect) << ": " << c.line;
}

TEST(DialectScanners, DetectionByExtensionThenContent) {
    struct Detect {
        std::string name;
        std::string bytes;
        Dialect dialect;
        std::string reason;
    };
    // An extension that names a dialect wins over the content: MENU.BBS is wildcat despite its
    // ANSI sequence. The .txt extension and a name without one leave it to the codes found.
    // Counting stops at Ctrl-Z, or the two |15 after it would outvote the single @1F@. With no
    // codes at all the answer is wildcat.
    const Detect cases[] = {
        {"art.ans", "|15x", Dialect::ansi, "its extension .ans"},
        {"WELCOME.PCB", "", Dialect::pcboard, "its extension .PCB"},
        {"MENU.BBS", "\x1b[1m", Dialect::wildcat, "its extension .BBS"},
        {"menu.txt", "|15a|07b|16c", Dialect::pipe, "its content: 3 pipe codes"},
        {"menu.txt", "\x01h\x01rX", Dialect::ctrlA, "its content: 2 ctrl-a codes"},
        {"menu.txt", "\x1b[1;33mX\x1b[0m", Dialect::ansi, "its content: 2 ansi codes"},
        {"menu.txt", "@X1FX@CLS@", Dialect::pcboard, "its content: 2 pcboard codes"},
        {"menu.txt", "@1F@X\x1a|15|15", Dialect::wildcat, "its content: 1 wildcat code"},
        {"menu", "plain", Dialect::wildcat, "its content: no codes of any dialect"},
    };
    for (const Detect& d : cases) {
        codes::Detection got = codes::detectDialect(d.name, d.bytes);
        EXPECT_EQ(got.dialect, d.dialect) << d.name << " " << d.bytes;
        // The reason is compared word for word: it repeats the extension in the case of the file
        // name and says "code" for a count of one.
        EXPECT_EQ(got.reason, d.reason);
    }
    // Names are matched without regard to case, and an unknown name gives no value instead of a
    // default dialect.
    EXPECT_EQ(codes::dialectNamed("CTRL-A"), Dialect::ctrlA);
    EXPECT_EQ(codes::dialectNamed("synchronet"), std::nullopt);
}
}  // namespace
