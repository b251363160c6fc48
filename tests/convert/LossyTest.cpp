// Every conversion that cannot keep something: the exact warning it gives,
// at the line and column of the input (for ANSI, of the byte that wrote the
// cell concerned), and what it writes instead.
#include <gtest/gtest.h>

#include <string>

#include "codes/Sauce.h"
#include "codes/ansi/AnsiCanvas.h"
#include "convert/Converter.h"

using codes::Dialect;

namespace {
std::string sauce(std::uint16_t width, std::uint8_t flags) {
    std::string r = "SAUCE00" + std::string(87, ' ');
    r += std::string("\x01\x01", 2);
    r += static_cast<char>(width & 0xFF);
    r += static_cast<char>(width >> 8);
    r += std::string(7, '\0');
    r += static_cast<char>(flags);
    r += std::string(22, '\0');
    return r;
}

std::string emptyLines(int n) {
    std::string lines;
    for (int i = 0; i < n; ++i) lines += "\r\n";
    return lines;
}

std::string repeated(std::string_view piece, int n) {
    std::string all;
    for (int i = 0; i < n; ++i) all += piece;
    return all;
}

struct Case {
    Dialect from, to;
    std::string input;
    std::string warnings;  // "LINE:COL: message" a line
    std::string output;
};

TEST(Lossy, EachLossGivesItsWarningAndTheNearestEquivalent) {
    using D = Dialect;
    const Case cases[] = {
        {D::pcboard, D::wildcat, "a@PAUSE@b",
         "1:2: pause that goes on after 10 seconds has no counterpart in wildcat; written as @PAUSE@, which waits for a key\n",
         "a@PAUSE@b\r\n"},
        {D::pcboard, D::wildcat, "@POFF@x@PON@", "1:8: paging on has no counterpart in wildcat; left out\n", "@NOPAUSE@x\r\n"},
        {D::wildcat, D::pipe, "go @ENTER@", "1:4: enter prompt has no counterpart in pipe; written as |PA, which waits for any key\n",
         "go |PA\r\n"},
        {D::wildcat, D::pipe, "@NOPAUSE@@BELL@x",
         "1:1: paging off has no counterpart in pipe; left out\n1:10: bell has no counterpart in pipe; left out\n", "x\r\n"},
        {D::wildcat, D::ctrlA, "@NOSTOP@x", "1:1: no-stop code has no counterpart in ctrl-a; left out\n", "x\r\n"},
        {D::wildcat, D::pcboard, "@00@a@FF@b",
         "1:1: colour 00 (black on black) has no pcboard code; written as @X80 (blinking black on black)\n"
         "1:6: colour FF (blinking white on light grey) has no pcboard code; written as @X7F, without blink\n",
         "@X80a@X7Fb\r\n"},
        {D::wildcat, D::pcboard, "Call @PHONE@ now", "1:6: variable @PHONE@ has no counterpart in pcboard; kept as text\n",
         "Call @PHONE@ now\r\n"},
        {D::wildcat, D::ansi, "a@PAUSE@b", "1:2: pause has no counterpart in ansi; left out\n", "ab \r\n"},
        {D::wildcat, D::ansi, "a\r\n@CLS@b", "2:1: clear screen after text: the ansi grid keeps only what follows it\n",
         "a \r\n\x1b[0m\x1b[2Jb \r\n"},
        {D::wildcat, D::ansi, "a\x1b[1mb", "1:2: byte 1B is a glyph here but a control in ansi; written as a blank\n",
         "a [1mb \r\n"},
        {D::wildcat, D::ctrlA, "a\x01" "b", "1:2: byte 01 of the text begins a code in ctrl-a; kept as it is\n", "a\x01" "b\r\n"},
        {D::wildcat, D::pipe, "@IFSEC 10@x@ENDIF@",
         "1:1: host code @IFSEC 10@ is not simulated and has no counterpart in pipe; kept as text\n"
         "1:12: host code @ENDIF@ is not simulated and has no counterpart in pipe; kept as text\n",
         "@IFSEC 10@x@ENDIF@\r\n"},
        {D::pipe, D::wildcat, "a|45b", "1:2: pipe code |45 is not one this program knows; kept as text\n", "a|45b\r\n"},
        {D::ctrlA, D::wildcat, "\x01Zx", "1:1: ctrl-a code ^AZ is not one this program knows; kept as text\n", "\x01Zx\r\n"},
        {D::pcboard, D::wildcat, "@HOMEPHONE@", "1:1: pcboard code @HOMEPHONE@ is not one this program knows; kept as text\n",
         "@HOMEPHONE@\r\n"},
        {D::pipe, D::wildcat, "mail me @1F@ once", "1:9: text here reads as a code in wildcat, so the output shows it differently\n",
         "mail me @1F@ once\r\n"},
        {D::wildcat, D::pipe, "item |15 here", "1:6: text here reads as a code in pipe, so the output shows it differently\n",
         "item |15 here\r\n"},
        {D::ansi, D::wildcat, "a\x1b[1;95Hb\x1a" + sauce(100, 0),
         "1:9: the art is 100 columns wide; what stands beyond column 80 is cut\n", "a\r\n"},
        // Beyond column 80 only a blank in an exact background.
        {D::ansi, D::wildcat, "a\x1b[1;95H\x1b[48;2;40;0;40m \x1b[0m\x1a" + sauce(100, 0),
         "1:24: the art is 100 columns wide; what stands beyond column 80 is cut\n", "a\r\n"},
        {D::ansi, D::wildcat, "\x1b[5;44mx\x1a" + sauce(80, 1),
         "1:8: bright background (iCE colours in the SAUCE record) written as blink: bright only where bright backgrounds are shown\n",
         "@97@x@07@\r\n"},
        {D::ansi, D::wildcat, "\x1b[4001Hx",
         "1:8: the art goes on past row 4000, more than a display file can hold; the rest is written over that row\n",
         emptyLines(3999) + "x\r\n"},
        {D::ansi, D::wildcat, "\x1b[44m\x1b[2J\x1b[2Jab\r\n\x1b[2J\x1b[2Jx",
         "2:1: clear screen after art: the output keeps only what is drawn after it\n", "@CLS@@17@x" + std::string(1999, ' ') + "@07@\r\n"},
        {D::ansi, D::pipe, "ab\r\n\x07", "2:1: bell has no counterpart in pipe; left out\n", "ab\r\n\r\n"},
        {D::ansi, D::wildcat, "a" + std::string(4001, '\x07'), "1:4002: more than 4000 bells; this one and those after it are left out\n",
         "a" + repeated("@BELL@", 4000) + "\r\n"},
        {D::ansi, D::wildcat, std::string("a\0b", 3),
         "1:2: byte 00 cannot stand in a display-file line; written as a blank, which looks the same\n", "a b\r\n"},
    };
    for (const Case& c : cases) {
        Conversion got = convertDialect(c.input, c.from, c.to);
        std::string warnings;
        for (const codes::Warning& w : got.warnings)
            warnings += std::to_string(w.at.line) + ":" + std::to_string(w.at.column) + ": " + w.message + "\n";
        std::string what = std::string(dialectName(c.from)) + " to " + std::string(dialectName(c.to)) + ": " + c.input;
        EXPECT_EQ(warnings, c.warnings) << what;
        // The SAUCE record after the text is kept as it was.
        EXPECT_EQ(got.bytes.substr(0, got.bytes.find('\x1a')), c.output) << what;
    }
}
}  // namespace

namespace {
// Warnings point where an editor shows the byte: lines counted by LF, NUL
// bytes and line ends counted as the file holds them, whatever the loader
// makes of them.
TEST(Lossy, WarningsAreAtTheFilesLinesAndColumns) {
    const struct {
        std::string input;
        int line, column;
    } cases[] = {
        {"ab\r\n  @FOO@", 2, 3},
        {"ab\r  @FOO@", 1, 6},                         // a lone CR ends a line only for the loader
        {"ab\n  @FOO@", 2, 3},                         // a lone LF ends one only for the editor
        {std::string("a\0\0b @FOO@", 10), 1, 6},        // NUL bytes dropped by the loader
        {std::string("ab\r\0\n@FOO@", 10), 2, 1},      // CR NUL LF is still one line end
        {"ab\r\n\n@FOO@", 3, 1},                       // an LF after CR LF begins the next line
        {"ab\n\r@FOO@", 2, 2},                         // a CR after a lone LF stays in the line
    };
    for (const auto& c : cases) {
        Conversion got = convertDialect(c.input, Dialect::pcboard, Dialect::wildcat);
        ASSERT_EQ(got.warnings.size(), 1u) << c.input;
        EXPECT_EQ(got.warnings[0].at, (codes::Place{c.line, c.column})) << c.input;
    }
}
}  // namespace

namespace {
// Art of another width is written for 80 columns, and its record then says
// so: read again at the old width, a full row would wrap elsewhere.
TEST(Lossy, ArtOfAnotherWidthIsWrittenForEightyColumnsAndSaysSo) {
    for (std::uint16_t width : {std::uint16_t{40}, std::uint16_t{100}}) {
        std::string art = std::string(width < 80 ? width : 80, 'A') + "\r\nB\x1a" + sauce(width, 0);
        Conversion wildcat = convertDialect(art, Dialect::ansi, Dialect::wildcat);
        Conversion ansi = convertDialect(wildcat.bytes, Dialect::wildcat, Dialect::ansi);
        std::optional<codes::SauceRecord> record = codes::readSauce(ansi.bytes);
        ASSERT_TRUE(record) << width;
        EXPECT_EQ(record->width, 80) << width;
        EXPECT_EQ(convertDialect(ansi.bytes, Dialect::ansi, Dialect::wildcat).bytes, wildcat.bytes) << width;
    }
}
}  // namespace

namespace {
// Rows that fill all 80 columns run on in one line, which cannot grow past
// what a line can hold: one row gives up its last cell to end it, and every
// other cell stays where it was.
TEST(Lossy, FullRowsRunOnNoLongerThanALineCanBe) {
    const int rows = 820;
    std::string art;
    for (int r = 0; r < rows; ++r) art += std::string(80, static_cast<char>('A' + r % 26));
    Conversion wildcat = convertDialect(art, Dialect::ansi, Dialect::wildcat);
    ASSERT_EQ(wildcat.warnings.size(), 1u);
    EXPECT_EQ(wildcat.warnings[0].message,
              "rows filling all 80 columns run on too long for one display-file line; the last cell of this row is written as a blank to end it");
    std::size_t start = 0;
    for (std::size_t end; (end = wildcat.bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        EXPECT_LE(end - start, 65521u);
    codes::AnsiCanvas before, after;
    before.feed(art);
    after.feed(convertDialect(wildcat.bytes, Dialect::wildcat, Dialect::ansi).bytes);
    int changed = 0;
    for (int r = 1; r <= rows + 1; ++r)
        for (int c = 1; c <= 80; ++c) changed += before.cell(r, c) == after.cell(r, c) ? 0 : 1;
    EXPECT_EQ(changed, 1);
    int row = (wildcat.warnings[0].at.column - 1) / 80 + 1;
    EXPECT_EQ(after.cell(row, 80).ch, ' ');
}
}  // namespace
