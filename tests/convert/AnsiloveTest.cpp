// An independent renderer judges the writers: ansilove draws our ansi
// output and our pcboard output of the same file, and the two images agree
// with each other and with our PNG of the ANSI grid, cell by cell. Skipped
// when ansilove is not installed (scripts/setup installs it).
//
// ansilove reads PCBoard files its own way in three respects, which the
// sample keeps clear of: it drops every "@" that begins no code, it draws
// backgrounds 8-15 bright instead of blinking, and it knows nothing of the
// blank the viewer draws after each line (so every line here ends in light
// grey on black, where that blank does not show).
#include <gtest/gtest.h>

#include <fstream>

#include "codes/ansi/AnsiCanvas.h"
#include "convert/Converter.h"
#include "export/PngExport.h"
#include "tests/export/ExportSamples.h"
#include "tests/files/TempDir.h"

using codes::Dialect;

namespace {
// Every colour without blink on every background but black on black, shades and line
// drawing, and a row of exactly 80 columns.
std::string sample() {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string file = "@CLS@\r\n";
    for (int b = 0; b < 8; ++b) {
        // 00 has no pcboard spelling (@X00 saves the colour).
        for (int f = b == 0 ? 1 : 0; f < 16; ++f)
            file += std::string("@") + hex[b] + hex[f] + "@" + static_cast<char>(0xB0 + f % 3) + static_cast<char>('A' + f);
        file += "@07@\r\n";
    }
    file += "@1E@\xC9" + std::string(60, '\xCD') + "\xBB@07@\r\n";
    file += "@4F@";
    for (int i = 0; i < 80; ++i) file += static_cast<char>('0' + i % 10);
    file += "@07@\r\n after the full row\r\n";
    return file;
}

Page gridPage(const codes::AnsiCanvas& canvas) {
    Page page;
    for (int r = 1; r <= canvas.usedRows(); ++r) {
        Row row;
        for (int c = 1; c <= screenColumns; ++c) row.cells[c - 1] = canvas.cell(r, c);
        page.rows.push_back(row);
    }
    return page;
}

TEST(Ansilove, DrawsOurAnsiAndPcboardOutputsAlikeAndLikeOurGrid) {
    auto ansilove = findProgram("ansilove");
    if (!ansilove) GTEST_SKIP() << "ansilove is not installed (scripts/setup installs it)";
    TempDir dir;
    {
        std::string wildcat = sample();
        std::string ansi = convertDialect(wildcat, Dialect::wildcat, Dialect::ansi).bytes;
        std::string pcboard = convertDialect(wildcat, Dialect::wildcat, Dialect::pcboard).bytes;
        std::ofstream(dir.at("art.ans"), std::ios::binary) << ansi;
        std::ofstream(dir.at("art.pcb"), std::ios::binary) << pcboard;
        ASSERT_EQ(runCommand(*ansilove + " -q -f 80x25 -o " + dir.at("ans.png") + " " + dir.at("art.ans") + " >/dev/null"), 0);
        ASSERT_EQ(runCommand(*ansilove + " -q -f 80x25 -t pcb -o " + dir.at("pcb.png") + " " + dir.at("art.pcb") + " >/dev/null"), 0);
        RgbImage fromAnsi = decodePng(readFile(dir.at("ans.png")));
        RgbImage fromPcboard = decodePng(readFile(dir.at("pcb.png")));

        codes::AnsiCanvas canvas;
        canvas.feed(ansi);
        Page page = gridPage(canvas);
        RgbImage ours = decodePng(exportPng(page, testFont(), false));
        int rows = static_cast<int>(page.rows.size());
        ASSERT_EQ(rows, 13);
        ASSERT_GE(fromAnsi.height, rows * 16);
        ASSERT_GE(fromPcboard.height, rows * 16);
        EXPECT_EQ(cellDifferences(fromAnsi, fromPcboard, rows, [](int, int) { return Compare::everything; }), "");
        auto sameFont = [&page](int r, int c) {
            char byte = static_cast<char>(page.rows[r - 1].cells[c - 1].ch);
            return otherwiseDrawn.find(byte) == std::string_view::npos ? Compare::everything : Compare::background;
        };
        EXPECT_EQ(cellDifferences(ours, fromAnsi, rows, sameFont), "");
    }
}
}  // namespace
