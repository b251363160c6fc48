// Other programs judge the exports: ansilove draws the ANSI export, headless
// Chromium draws the HTML export, and both must look like our PNG cell by
// cell; libvterm and less -R on a pseudo-terminal must show the ANSI export
// as the screen it came from. Each test skips when its judge is missing.
#include <gtest/gtest.h>

#include <fstream>

#include "export/AnsiExport.h"
#include "export/HtmlExport.h"
#include "export/PngExport.h"
#include "platform/terminal/TerminalCapabilities.h"
#include "screen/Cp437.h"
#include "tests/export/ExportSamples.h"
#include "tests/files/TempDir.h"
#include "tests/terminal/PtySession.h"
#include "tests/terminal/ScreenCompare.h"

namespace {

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The ANSI export with its glyphs as CP437 bytes, the form ansilove reads.
// A glyph of a control byte would act as that byte, so it goes in as "?"
// and its cell is not compared.
std::string asCp437(const std::string& utf8) {
    std::string out;
    for (char32_t cp : decodeUtf8(utf8)) {
        std::uint8_t byte = cp437FromCodePoint(cp).value_or('?');
        out += static_cast<char>(cp >= 0x20 && byte < 0x20 ? '?' : byte);
    }
    return out;
}

}  // namespace

TEST(ExportJudges, AnsiloveDrawsTheAnsiExportLikeOurPng) {
    auto ansilove = findProgram("ansilove");
    if (!ansilove) GTEST_SKIP() << "ansilove is not installed (scripts/setup installs it)";
    TempDir dir;
    Page page = samplePage();
    writeBytes(dir.at("page.ans"), asCp437(exportAnsi(page)));
    struct Case {
        bool nineDot;
        std::string bits;
    };
    for (const Case& c : {Case{false, "8"}, Case{true, "9"}}) {
        // 81 columns: ansilove wraps a full 80-column row before its line
        // end, a terminal does not.
        std::string out = dir.at("ansilove-" + c.bits + ".png");
        ASSERT_EQ(runCommand(*ansilove + " -q -f 80x25 -c 81 -b " + c.bits + " -o " + out + " " + dir.at("page.ans") +
                             " >/dev/null"),
                  0);
        RgbImage theirs = decodePng(readFile(out));
        RgbImage ours = decodePng(exportPng(page, testFont(), c.nineDot));
        ASSERT_GE(theirs.height, 400);
        auto compare = [&page](int r, int col) {
            char byte = static_cast<char>(page.rows[r - 1].cells[col - 1].ch);
            // The PC's control-character glyphs went in as '?' (see asCp437).
            if (static_cast<unsigned char>(byte) < 0x20) return Compare::nothing;
            return otherwiseDrawn.find(byte) == std::string_view::npos ? Compare::everything : Compare::background;
        };
        EXPECT_EQ(cellDifferences(ours, theirs, 25, compare, cellWidth(c.nineDot)), "") << c.bits << " dots a cell";
    }
}

TEST(ExportJudges, ChromiumDrawsTheHtmlExportLikeOurPng) {
    auto chromium = findProgram("chromium");
    if (!chromium) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
    TempDir dir;
    Page page = samplePage();
    writeBytes(dir.at("page.html"), exportHtml(page, "sample"));
    std::string shot = dir.at("shot.png");
    // Reduced motion stops the blink in its visible phase, whenever the
    // screenshot is taken.
    std::string flags = " --headless --disable-gpu --no-first-run --disable-background-networking"
                        " --disable-component-update --disable-sync --hide-scrollbars --force-device-scale-factor=1"
                        " --force-prefers-reduced-motion --window-size=640,400 --user-data-dir=" +
                        dir.at("profile") + (geteuid() == 0 ? " --no-sandbox" : "");
    ASSERT_EQ(runCommand("timeout 60 " + *chromium + flags + " --screenshot=" + shot + " file://" + dir.at("page.html") +
                         " >/dev/null 2>&1"),
              0);
    RgbImage theirs = decodePng(readFile(shot));
    RgbImage ours = decodePng(exportPng(page, testFont(), false));
    ASSERT_EQ(theirs.width, 640);
    ASSERT_EQ(theirs.height, 400);
    EXPECT_EQ(cellDifferences(ours, theirs, 25, [](int, int) { return Compare::everything; }), "");
}

TEST(ExportJudges, LibvtermShowsTheAnsiExportAsTheScreen) {
    Page page = samplePage();
    // One row more than the page, so the last line end does not scroll it.
    VirtualTerminal vt(26, 80);
    vt.write(exportAnsi(page));
    EXPECT_EQ(terminalDifferences(vt, page), "");
    EXPECT_EQ(vt.unrecognisedSequences(), 0);
    EXPECT_EQ(vt.cursorRow(), 26);
    EXPECT_EQ(vt.cursorColumn(), 1);
}

TEST(ExportJudges, LessShowsTheSameFirstScreen) {
    auto less = findProgram("less");
    if (!less) GTEST_SKIP() << "less is not installed (scripts/setup installs it)";
    TempDir dir;
    Page page = samplePage();
    writeBytes(dir.at("page.ans"), exportAnsi(page));
    PtySession session;
    // 26 rows: 25 of the page and less's own prompt line. The page is UTF-8
    // whatever the locale; in the C locale less would call it binary.
    session.spawn({*less, "-R", dir.at("page.ans")}, 26, 80,
                  {{"LESS", ""}, {"LESSOPEN", ""}, {"LESSCLOSE", ""}, {"LESSCHARSET", "utf-8"}});
    std::string bottom = " [C]ontinue   [S]top   [N]onstop   [P]revious page  [1-9] = Speed   [Q] = Quit  ";
    ASSERT_TRUE(session.waitForText(25, bottom)) << session.rowText(25);
    EXPECT_EQ(terminalDifferences(session.terminal(), page), "");
    session.send("q");
    EXPECT_TRUE(session.waitForExit());
}
