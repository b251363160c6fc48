// The text forms of a page: plain text, ANSI and HTML; and what iCE colours
// change in every form.
#include <gtest/gtest.h>

#include <regex>

#include "export/AnsiExport.h"
#include "export/HtmlExport.h"
#include "export/PngExport.h"
#include "export/TextExport.h"
#include "tests/export/ExportSamples.h"

namespace {

// Cuts the text at each `end` and returns the pieces without it, so "a\nb\n" gives "a" and "b",
// and two line ends in a row give an empty line. Text after the last line end is not returned.
// `end` must not be empty, or the loop would never advance.
std::vector<std::string> linesOf(const std::string& text, const std::string& end) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t next; (next = text.find(end, at)) != std::string::npos; at = next + end.size()) {
        lines.push_back(text.substr(at, next - at));
    }
    // After the loop `at` stands just past the last line end, so it equals the size only when
    // nothing follows. Empty text passes too, with no lines, so callers have to check the count
    // themselves.
    EXPECT_EQ(at, text.size()) << "the text does not end with a line end";
    return lines;
}

}  // namespace

TEST(TextExport, RowsAsUtf8WithTrailingBlanksCut) {
    std::vector<std::string> lines = linesOf(exportText(samplePage()), "\n");
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "Title <script>alert(1)</script> &amp; \"quoted\" 'single'");
    EXPECT_EQ(lines[4], "╔══╦═╗ ┌─┬─┐ │║┼╬ █▄▌▐▀ ░▒▓");
    EXPECT_EQ(lines[7], "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂");
    EXPECT_EQ(lines[9], "red tail:") << "coloured blanks are still blanks in plain text";
    EXPECT_EQ(lines[11], "blank tail") << "0xFF and 0x00 are blanks too";
    EXPECT_EQ(lines[12], "");
    EXPECT_EQ(lines[13], "         middle of the row");
    EXPECT_EQ(lines[24], " [C]ontinue   [S]top   [N]onstop   [P]revious page  [1-9] = Speed   [Q] = Quit");
}

TEST(AnsiExport, OnlyColourSequencesGlyphsAndLineEnds) {
    std::string ansi = exportAnsi(samplePage());
    // Only sequences ending in "m" are removed. A cursor move, say, would leave its escape byte
    // 0x1B behind, which is below 0x20 and fails the loop below.
    std::string stripped = std::regex_replace(ansi, std::regex("\x1b\\[[0-9;]*m"), "");
    for (char c : stripped) {
        // Plain char may be signed: the UTF-8 bytes from 0x80 up would then be negative and fail
        // the comparison with 0x20.
        auto b = static_cast<unsigned char>(c);
        EXPECT_TRUE(b >= 0x20 || c == '\r' || c == '\n') << "control byte " << int(b);
    }
    std::vector<std::string> rows = linesOf(stripped, "\r\n");
    ASSERT_EQ(rows.size(), 25u);
    for (const std::string& row : rows) {
        // Counted in code points, because a line-drawing glyph fills one cell but takes three
        // bytes.
        EXPECT_LE(decodeUtf8(row).size(), 80u);
        // The split was at "\r\n", so a line feed without its carriage return would still be
        // inside a row.
        EXPECT_EQ(row.find('\n'), std::string::npos);
    }
    EXPECT_EQ(decodeUtf8(rows[9]).size(), 80u) << "a red tail is kept";
    EXPECT_EQ(rows[11], "blank tail") << "blanks on black are cut";
    EXPECT_EQ(rows[12], "");
}

TEST(AnsiExport, EachRowSetsItsColoursAndEndsReset) {
    std::vector<std::string> rows = linesOf(exportAnsi(samplePage()), "\r\n");
    ASSERT_EQ(rows.size(), 25u);
    // Bright white on blue; blinking yellow on blue; bright foregrounds bold.
    EXPECT_EQ(rows[0].substr(0, 13), "\x1b[0;1;37;44mT");
    // The PC and ANSI swap the red and blue bits of a colour number: PC 14 is 8 + 6, giving bold
    // (1) and 33, and PC background 1 gives 44. The 5 is blink.
    EXPECT_EQ(rows[3].substr(0, 15), "\x1b[0;1;5;33;44mB");
    EXPECT_EQ(rows[2].substr(0, 12), "\x1b[0;1;37;40m");
    EXPECT_EQ(rows[13].substr(0, 19), "\x1b[0;37;40m         ") << "leading blanks keep the row's columns";
    for (int i : {0, 3, 9, 13, 24}) {
        EXPECT_TRUE(rows[i].ends_with("\x1b[0m")) << "row " << i + 1;
    }
    EXPECT_EQ(rows[12], "") << "an empty row sets nothing";
    // The four blinking blanks on red show only their background: one
    // sequence for the blanks, none for the change of foreground within.
    EXPECT_NE(rows[3].find("\x1b[0;1;5;37;41m    \x1b[0m"), std::string::npos) << rows[3];
}

// Asked for 24-bit colour, a page with exact colours is written in them
// (the VGA's shades elsewhere), its exact blanks at the end of a row kept;
// a page without any is written as without the option.
TEST(AnsiExport, ExactColoursIn24BitWhereThePageHasThem) {
    EXPECT_EQ(exportAnsi(samplePage(), GlyphEncoding::utf8, true), exportAnsi(samplePage()));
    Page page;
    page.rows.resize(2);
    page.rgb.resize(2);
    page.rows[0].cells[0] = Cell{'a', makeAttribute(12, 0)};
    page.rgb[0].cells[0] = CellRgb{packRgb({240, 80, 80}), 0};
    page.rows[0].cells[1] = Cell{'b', makeAttribute(7, 1)};
    page.rgb[0].cells[2] = CellRgb{0, packRgb({40, 0, 40})};
    std::vector<std::string> rows = linesOf(exportAnsi(page, GlyphEncoding::utf8, true), "\r\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "\x1b[0;38;2;240;80;80;48;2;0;0;0ma\x1b[0;38;2;170;170;170;48;2;0;0;170mb"
                       "\x1b[0;38;2;170;170;170;48;2;40;0;40m \x1b[0m");
    EXPECT_EQ(rows[1], "");
    EXPECT_EQ(exportAnsi(page), "\x1b[0;1;31;40ma\x1b[0;37;44mb\x1b[0m\r\n\r\n") << "without the option: the nearest colours";
}

TEST(HtmlExport, TextIsEscapedAndNothingCanRun) {
    std::string html = exportHtml(samplePage(), "MENU.BBS <1> & 'x'");
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // The sample already holds the text "&amp;", so its ampersand must be escaped again; left
    // alone, a browser would show just "&".
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp;amp; &quot;quoted&quot; &#39;single&#39;"),
              std::string::npos);
    EXPECT_NE(html.find("<title>MENU.BBS &lt;1&gt; &amp; &#39;x&#39;</title>"), std::string::npos);
    EXPECT_NE(html.find("http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\""),
              std::string::npos);
    EXPECT_EQ(html.find("http:"), std::string::npos);
    EXPECT_EQ(html.find("https:"), std::string::npos);
    EXPECT_EQ(html.find("url("), std::string::npos) << "no request of any kind";
}

// A host name is bytes: the title holds valid UTF-8 of printable characters
// only, whatever the name was.
TEST(HtmlExport, TheTitleIsValidUtf8WhateverTheNameIs) {
    struct Case {
        std::string name, title;
    };
    for (const Case& c : {
             Case{"M\x82NU.BBS", "M\xc3\xa9NU.BBS"},                  // a CP437 byte: its glyph
             Case{"a\x1b]0;x\x07.BBS", "a\xe2\x86\x90]0;x\xe2\x80\xa2.BBS"},  // controls: their glyphs
             Case{"c1\xc2\x9b.BBS", "c1\xef\xbf\xbd.BBS"},                // a C1 control as UTF-8
             Case{"ok \xe2\x96\x88.BBS", "ok \xe2\x96\x88.BBS"},           // valid UTF-8 kept
             Case{"cut\xe2\x96", "cut\xce\x93\xc3\xbb"},                // a sequence cut short
         }) {
        std::string html = exportHtml(samplePage(), c.name);
        EXPECT_NE(html.find("<title>" + c.title + "</title>"), std::string::npos) << c.title;
    }
}

TEST(HtmlExport, RowsOfRunsInTheirColours) {
    std::string html = exportHtml(samplePage(), "x");
    std::smatch rows;
    // "." does not match a line feed, so a row is found only if its whole markup stands on one
    // line.
    std::regex row("<div>(.*)</div>\n");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1]);
    }
    ASSERT_EQ(found.size(), 25u);
    // The classes carry PC colour numbers, not ANSI ones: foreground 14, background 1, and k for
    // blink.
    EXPECT_TRUE(found[3].starts_with("<span class=\"f14 b1 k\">BLINK</span>")) << found[3];
    EXPECT_TRUE(found[9].ends_with("<span class=\"f7 b4\">                     </span>")) << found[9];
    for (const std::string& r : found) {
        // Tags fill no cell and an entity fills one, so "&lt;script&gt;" counts as 8 cells once
        // each entity has become "_".
        std::string text = std::regex_replace(r, std::regex("<[^>]*>"), "");
        text = std::regex_replace(text, std::regex("&[a-z0-9#]+;"), "_");
        EXPECT_EQ(decodeUtf8(text).size(), 80u) << "every row holds its 80 cells";
    }
    EXPECT_NE(html.find(".f6{color:#aa5500}"), std::string::npos) << "brown is the VGA's, not dark yellow";
    EXPECT_NE(html.find("height:16px"), std::string::npos);
}

// A page with exact colours: each run of one attribute and one set of
// exact colours is a span, the exact sides in its style over its classes.
TEST(HtmlExport, ExactColoursGoInTheSpansStyle) {
    Page page;
    page.rows.resize(1);
    page.rgb.resize(1);
    for (int c = 0; c < 3; ++c) page.rows[0].cells[c] = Cell{'a', makeAttribute(12, 0)};
    page.rgb[0].cells[1] = CellRgb{packRgb({240, 80, 80}), 0};
    page.rgb[0].cells[2] = CellRgb{packRgb({240, 80, 80}), packRgb({5, 5, 60})};
    std::string html = exportHtml(page, "x");
    EXPECT_NE(html.find("<div><span class=\"f12 b0\">a</span><span class=\"f12 b0\" style=\"color:#f05050\">a</span>"
                        "<span class=\"f12 b0\" style=\"color:#f05050;background:#05053c\">a</span><span class=\"f7 b0\">"),
              std::string::npos)
        << html;
}

TEST(IceColours, BitSevenIsABrightBackgroundInsteadOfBlinkInEveryForm) {
    TextScreen screen(1);
    screen.setColour(14 + 16, 1);  // blinking yellow on blue
    screen.write("Hi  ");
    struct Case {
        bool bright;
        std::string ansi, htmlClass;
        int background;  // PC colour of the PNG's blanks
    };
    // The same cells are exported both ways. With bright backgrounds the blink bit adds 8 to the
    // background: PC 1 becomes 9, ANSI 44 becomes 104, and the 5 and the k disappear.
    for (const Case& c : {Case{false, "\x1b[0;1;5;33;44mHi  \x1b[0m", "f14 b1 k", 1},
                          Case{true, "\x1b[0;1;33;104mHi  \x1b[0m", "f14 b9", 9}}) {
        Page page = pageOf(screen, true);
        page.brightBackgrounds = c.bright;
        EXPECT_EQ(exportAnsi(page), c.ansi + "\r\n");
        // The second row leaves room for the closing line end, so that row 1 is not scrolled away
        // before it is read.
        VirtualTerminal vt(2, 80);
        vt.write(exportAnsi(page));
        EXPECT_EQ(vt.cellAt(1, 3).bg, c.bright ? 12 : 4) << "the terminal's bright blue";
        EXPECT_EQ(vt.cellAt(1, 1).blink, !c.bright);
        std::string html = exportHtml(page, "x");
        EXPECT_NE(html.find("<span class=\"" + c.htmlClass + "\">Hi  </span>"), std::string::npos) << html;
        // Expected in both cases: the style rule for background 9 is there even when the page does
        // not use it.
        EXPECT_NE(html.find(".b9{background:#5555ff}"), std::string::npos);
        RgbImage image = decodePng(exportPng(page, testFont(), false));
        // Pixel 20 lies in the third 8-pixel cell, the first blank after "Hi", so no glyph dot can
        // hide the background.
        EXPECT_EQ(image.at(20, 8), vgaPalette[static_cast<std::size_t>(c.background)]) << "a blank's pixel";
    }
}
