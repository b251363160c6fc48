// The rules of the check, one small file a finding kind, each with the
// exact finding lines it must give (and nothing else).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "check/CheckFile.h"
#include "check/Report.h"
#include "check/RuleTable.h"
#include "codes/DialectTable.h"

namespace {
// Checks bytes held in memory and gives the findings as text lines, sorted as strings. Expected
// lists must be written in that same order, which is not the order in the file: "F.BBS:1:12:"
// comes before "F.BBS:1:1:" because the digit 2 sorts before a colon.
std::vector<std::string> findingLines(const std::string& bytes, const std::string& name = "F.BBS", bool testName = true) {
    std::vector<std::string> lines;
    for (const check::Finding& f : check::checkDisplayBytes(bytes, name, name, testName)) lines.push_back(check::textLine(f));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// One row of the table below: the bytes of a file and its complete list of findings. An empty list
// says that the bytes must give none.
struct RuleCase {
    const char* what;
    std::string bytes;
    // Full text lines in string order, as findingLines returns them; they are not sorted again
    // before the comparison.
    std::vector<std::string> findings;
};

// Joins count copies of line, which keeps the tests of limits readable. A count of 0 gives an
// empty string.
std::string repeated(const std::string& line, int count) {
    std::string text;
    for (int k = 0; k < count; ++k) text += line;
    return text;
}

// Appends a Ctrl-Z, the bytes of after, and a SAUCE record as the last 128 bytes, which is where
// readers of that format look for it.
std::string withSauce(const std::string& text, const std::string& after) {
    // The fields have fixed widths padded with blanks: 7 bytes of id and version, 35 of title (5 +
    // 30) and 20 of author (6 + 14). Changing the title or author means changing its padding as
    // well, or the fields after it move.
    std::string record = "SAUCE00" + std::string("Title") + std::string(30, ' ') + "Author" + std::string(14, ' ');
    // Fills the 62 bytes written so far up to 128 with NULs.
    record.resize(128, '\0');
    return text + "\x1a" + after + record;
}

// The limits are tested one step past: 4001 lines against 4,000, and 65,522 bytes against 65,521.
// In "wide once filled in" 70 letters and @USER@ make 85 columns, so the sample name is 15 wide.
// The NUL case passes its length, 11, because a plain literal would end at the first NUL. The
// literal for "wwiv" is split after \x03, since the digit 5 would otherwise join the hex escape.
const RuleCase ruleCases[] = {
    {"clean", "@CLS@@1F@Hello @USER@, e-mail sysop@bbs.example @ 5 each@07@\r\n@NODE001@ @PAUSE@\r\n", {}},
    {"code in lower case", "x @cls@\r\n", {"F.BBS:1:3: warning: code-case: @cls@ is shown as written: codes are upper case; did you mean @CLS@?"}},
    {"code in mixed case", "@User@\r\n", {"F.BBS:1:1: warning: code-case: @User@ is shown as written: codes are upper case; did you mean @USER@?"}},
    {"one letter off", "@PAUS@\r\n", {"F.BBS:1:1: warning: code-spelling: @PAUS@ is shown as written; did you mean @PAUSE@?"}},
    {"lower-case colour digit", "@1f@x\r\n",
     {"F.BBS:1:1: warning: colour-digits: @1f@ is shown as written: colour digits are 0-9 and A-F in upper case; did you mean @1F@?"}},
    {"unknown word", "a @WIBBLE@ b\r\n", {"F.BBS:1:3: warning: unknown-code: @WIBBLE@ is not a code and is shown as written"}},
    {"host code", "@IFSEC 20@x@ELSE@y@ENDIF@\r\n",
     {"F.BBS:1:12: note: host-code: @ELSE@ is valid on the BBS, not simulated here (shown as written)",
      "F.BBS:1:19: note: host-code: @ENDIF@ is valid on the BBS, not simulated here (shown as written)",
      "F.BBS:1:1: note: host-code: @IFSEC 20@ is valid on the BBS, not simulated here (shown as written)"}},
    {"pcboard", "\r\n@X1Fhi\r\n", {"F.BBS:2:1: warning: pcboard-code: @X1F is a PCBoard code; shown here as written"}},
    {"pipe", "ab|07c\r\n", {"F.BBS:1:3: warning: pipe-code: |07 is a pipe code (Renegade, Mystic, Telegard); shown here as written"}},
    {"ctrl-a", "\x01Rred\r\n", {"F.BBS:1:1: warning: ctrl-a-code: \u263aR is a Ctrl-A code (Synchronet); shown here as written"}},
    {"wwiv", "\x03" "5x\r\n", {"F.BBS:1:1: warning: wwiv-code: \u26655 is a WWIV colour code (Ctrl-C and a digit); shown here as written"}},
    {"ansi", "\x1b[0;1;33mx\r\n", {"F.BBS:1:1: warning: ansi-sequence: \u2190[0;1;33m is an ANSI escape sequence; shown here as its glyphs"}},
    {"blink", "@8F@x\r\n",
     {"F.BBS:1:1: note: blink: @8F@ has background 8: it blinks here, and is a bright background on terminals set for bright backgrounds"}},
    {"LF alone", "one\ntwo\n",
     {"F.BBS:1:4: warning: lf-line-end: line ended by LF alone (2 in the file): the viewer keeps the LF in the line, shows it as \u25d9 and goes on with the next line"}},
    {"mixed", "one\r\ntwo\nthree\r\n",
     {"F.BBS:2:4: warning: lf-line-end: line ended by LF alone (1 in the file): the viewer keeps the LF in the line, shows it as \u25d9 and goes on with the next line",
      "F.BBS:2:4: warning: mixed-line-ends: mixed line ends: 2 CR LF, 1 LF alone"}},
    {"utf-8", "a \xe2\x94\x80\xe2\x94\x80\r\n",
     {"F.BBS:1:3: warning: utf-8: text saved as UTF-8 (2 sequences): the bytes E2 94 80 show as \u0393\u00f6\u00c7 to a caller"}},
    {"cp437 art is no utf-8", "\xc4\xbf \xda\xc4\xbf\r\n", {}},
    {"wide once filled in", repeated("x", 70) + "@USER@\r\n" + std::string(80, 'y') + "   \r\n",
     {"F.BBS:1:1: note: wide-line: line is 85 columns wide with the sample values filled in; it wraps at 80",
      "F.BBS:2:1: warning: full-row: the line's text ends in column 80, so the blank the viewer adds to every line wraps: the caller sees an empty row after it"}},
    {"bytes after ctrl-z", "text\r\n\x1ajunk",
     {"F.BBS:2:1: warning: after-end: 4 bytes after the Ctrl-Z that ends the text; the viewer never shows them"}},
    {"sauce", withSauce("text\r\n", ""), {"F.BBS:2:2: note: sauce: SAUCE record: title \"Title\", author \"Author\""}},
    {"too many lines", repeated("x\r\n", 4001),
     {"F.BBS:4001:1: error: too-many-lines: 4,001 lines; the viewer ends with an error after 4,000"}},
    {"line too long", std::string(65522, 'x') + "\r\n",
     {"F.BBS:1:1: error: line-too-long: line of 65,522 bytes; the viewer holds at most 65,521 in a line and ends with an error",
      "F.BBS:1:1: note: wide-line: line is 65522 columns wide with the sample values filled in; it wraps at 80"}},
    {"nul bytes keep their columns", std::string("ab\0\0@cls@\r\n", 11),
     {"F.BBS:1:5: warning: code-case: @cls@ is shown as written: codes are upper case; did you mean @CLS@?"}},
};

TEST(CheckRulesTest, EachKindOfFindingInItsOwnFile) {
    // Whole lists are compared, so an extra finding fails as much as a missing one. what tells
    // which row failed.
    for (const RuleCase& c : ruleCases) EXPECT_EQ(findingLines(c.bytes), c.findings) << c.what;
}

// The bytes are harmless in each call, so any finding comes from the name alone. The last call is
// the counterpart, an ordinary name that must give nothing.
TEST(CheckRulesTest, NamesTheViewerNeverShows) {
    EXPECT_EQ(findingLines("x\r\n", "GAME.EXE"),
              (std::vector<std::string>{"GAME.EXE:1:1: error: refused-type: files of type .EXE are never shown by the viewer"}));
    // Given in lower case and reported in upper case: the refused name is matched whatever its
    // case.
    EXPECT_EQ(findingLines("x\r\n", "configwc.bbs"),
              (std::vector<std::string>{"configwc.bbs:1:1: error: refused-name: CONFIGWC.BBS is never shown by the viewer"}));
    EXPECT_EQ(findingLines("x\r\n", "README"),
              (std::vector<std::string>{"README:1:1: error: refused-name: a name without an extension is never listed by the viewer"}));
    EXPECT_TRUE(findingLines("x\r\n", "X.BBS").empty());
}

TEST(CheckRulesTest, QuotedTextNeverCarriesControlBytes) {
    // An escape sequence that clears a terminal, inside a code shown as written.
    for (const check::Finding& f : check::checkDisplayBytes("@\x1b[2J@ \x1b[2J\r\n", "F.BBS", "F.BBS", false)) {
        // The message quotes the code it found, so the raw escape byte could reach a terminal
        // through the report. It has to be replaced by its glyph, as the "ansi" row above expects.
        std::string line = check::textLine(f);
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    }
}

// A file of a line dialect is read in its own codes, as the viewer shows
// it: its malformed codes and the codes of other dialects, ours among them.
struct DialectCase {
    codes::Dialect dialect;
    std::string bytes;
    // May be written in any order, because the test sorts the list after adding the dialect's
    // note.
    std::vector<std::string> findings;  // besides the dialect's own info at 1:1
};

// For each dialect, first a file in its own codes that gives nothing more, then one with bad and
// foreign codes. A bar with a blank or a single digit after it is plain text to the pipe dialect.
// A Ctrl-A that ends its line is quoted with a blank behind it. The 81 columns of the ctrl-a row
// are 75 letters, no cells for the colour code, and 6 for @USER@, which is shown as written there
// and not filled in with its sample value.
const DialectCase dialectCases[] = {
    {codes::Dialect::pipe, "|15Hi |CL|PA a | b |4 or |7x|CR z\r\n", {}},
    {codes::Dialect::pipe, "x|45 |99\r\n@1F@x @PAUSE@\r\n\x01Rx @X1F\r\n",
     {"F.TXT:1:2: warning: unknown-code: |45 is not a pipe code (colours are |00 to |31) and is shown as written",
      "F.TXT:1:6: warning: unknown-code: |99 is not a pipe code (colours are |00 to |31) and is shown as written",
      "F.TXT:2:1: warning: wildcat-code: @1F@ is one of this program's own codes; a pipe file shows it as written",
      "F.TXT:2:7: warning: wildcat-code: @PAUSE@ is one of this program's own codes; a pipe file shows it as written",
      "F.TXT:3:1: warning: ctrl-a-code: \u263aR is a Ctrl-A code (Synchronet); shown here as written",
      "F.TXT:3:5: warning: pcboard-code: @X1F is a PCBoard code; shown here as written"}},
    {codes::Dialect::ctrlA, "\x01Hhi\x01n \x01L\x01P a@b\r\n", {}},
    {codes::Dialect::ctrlA, "\x01Z \x01\r\n|07 @CLS@\r\n" + std::string(75, 'x') + "\x01R@USER@\r\n",
     {"F.TXT:1:1: warning: unknown-code: \u263aZ is not a Ctrl-A code and is shown as written",
      "F.TXT:1:4: warning: unknown-code: \u263a  is not a Ctrl-A code and is shown as written",
      "F.TXT:2:1: warning: pipe-code: |07 is a pipe code (Renegade, Mystic, Telegard); shown here as written",
      "F.TXT:2:5: warning: wildcat-code: @CLS@ is one of this program's own codes; a ctrl-a file shows it as written",
      "F.TXT:3:1: note: wide-line: line is 81 columns wide with the sample values filled in; it wraps at 80",
      "F.TXT:3:78: warning: wildcat-code: @USER@ is one of this program's own codes; a ctrl-a file shows it as written"}},
    {codes::Dialect::pcboard, "@X1F@CLS@@PAUSE@@USER@ mail@bbs @ 5 \r\n", {}},
    {codes::Dialect::pcboard, "@HOMEPHONE@ @1F@ |07\nb\r\n",
     {"F.TXT:1:1: warning: unknown-code: @HOMEPHONE@ is not a pcboard code this program knows and is shown as written",
      "F.TXT:1:13: warning: wildcat-code: @1F@ is one of this program's own codes; a pcboard file shows it as written",
      "F.TXT:1:18: warning: pipe-code: |07 is a pipe code (Renegade, Mystic, Telegard); shown here as written",
      "F.TXT:1:21: warning: lf-line-end: line ended by LF alone (1 in the file): the viewer keeps the LF in the line, shows it as \u25d9 and goes on with the next line",
      "F.TXT:1:21: warning: mixed-line-ends: mixed line ends: 1 CR LF, 1 LF alone"}},
};

// Goes through checkLineDialectBytes with the dialect given, so nothing here depends on how a
// dialect is recognised.
TEST(CheckRulesTest, LineDialectsInTheirOwnCodes) {
    for (const DialectCase& c : dialectCases) {
        std::vector<std::string> lines;
        for (const check::Finding& f : check::checkLineDialectBytes(c.bytes, "F.TXT", "F.TXT", true, c.dialect))
            lines.push_back(check::textLine(f));
        std::sort(lines.begin(), lines.end());
        std::vector<std::string> expected = c.findings;
        // Each file read in a line dialect carries this note, even one without faults, so it is
        // added here and not repeated in the rows.
        expected.push_back("F.TXT:1:1: note: dialect: read as " + std::string(codes::dialectName(c.dialect)) + ", in its own codes");
        // The note was put at the end and has to move to its place in string order: in the last
        // pcboard row it belongs after "F.TXT:1:13:", since the digit sorts before the colon.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lines, expected) << c.bytes;
    }
}

// The rule of each dialect's codes in another dialect's file, which the
// dialect table names, is one of the check's rules.
TEST(CheckRulesTest, EveryDialectsCodesHaveTheirRule) {
    for (const codes::DialectRow& row : codes::dialectTable) {
        // A row may have no rule for its codes; there is nothing to look up then.
        if (!row.codeRule.empty()) {
            EXPECT_NE(check::findRule(row.codeRule), nullptr) << row.name;
        }
    }
}

// Every occurrence is a finding of its own, with its span in the file's
// columns, its bytes and the caller's screen columns.
struct SpanCase {
    std::string bytes;
    // Ends are exclusive: a code of 3 bytes at column 1 ends at column 4. The offset counts from
    // 0, so it is one less than the column.
    std::vector<std::array<int, 5>> spans;  // column, endColumn, offset, screenColumn, screenEndColumn
};

// In the @USER@ row the sample name takes 15 cells for 6 bytes, which moves what follows by 9:
// column 8 is screen column 17, column 14 is 23. In the last row five cells start at screen column
// 79. Two fit on that row and three wrap, so the end is column 4 of the next row.
TEST(CheckRulesTest, EveryOccurrenceWithItsColumns) {
    const SpanCase cases[] = {
        {"|01|02|03\r\n", {{1, 4, 0, 1, 4}, {4, 7, 3, 4, 7}, {7, 10, 6, 7, 10}}},
        {"@cls@ @User@\r\n", {{1, 6, 0, 1, 6}, {7, 13, 6, 7, 13}}},
        // A sample value before it moves the screen column, not the byte column.
        {"@USER@ @1f@x @1f@\r\n", {{8, 12, 7, 17, 21}, {14, 18, 13, 23, 27}}},
        // NUL bytes are dropped by the viewer: on the screen they take no cell.
        {std::string("\0\0@cls@\r\n", 10), {{3, 8, 2, 1, 6}}},
        // Past the right edge the screen column is the one on the row it wraps to.
        {std::string(78, 'x') + "@cls@\r\n", {{79, 84, 78, 79, 4}}},
    };
    for (const SpanCase& c : cases) {
        std::vector<std::array<int, 5>> spans;
        for (const check::Finding& f : check::checkDisplayBytes(c.bytes, "F.BBS", "F.BBS", false)) {
            // The row that wraps is 83 columns wide and so also gives this note, which is about
            // the line and not about a code.
            if (f.id == "wide-line") continue;
            EXPECT_EQ(f.endLine, f.line);
            // The offset needs the cast, as braces do not allow narrowing a std::size_t to int.
            spans.push_back({f.column, f.endColumn, static_cast<int>(f.offset), f.screenColumn, f.screenEndColumn});
            // Columns count bytes, so both spans have the same length even where the screen
            // columns differ.
            EXPECT_EQ(f.endOffset - f.offset, static_cast<std::size_t>(f.endColumn - f.column));
        }
        // Arrays compare element by element, so this orders the spans by column, as the cases list
        // them.
        std::sort(spans.begin(), spans.end());
        EXPECT_EQ(spans, c.spans) << c.bytes;
    }
}
}  // namespace
