// The check's shortcuts against the long way they stand for, over random
// inputs from fixed seeds: positions asked in any order against a count of
// line feeds, the layout of a line of text and colours made from its count
// of cells against placing its tokens one by one, and the findings of such
// lines against those the scanner's tokens give.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "check/CheckFile.h"
#include "check/CheckRun.h"
#include "check/FileText.h"
#include "check/Report.h"
#include "check/LineLayout.h"
#include "codes/Token.h"

namespace {
check::Position countedPosition(const std::string& bytes, std::size_t offset) {
    check::Position at;
    for (std::size_t k = 0; k < offset && k < bytes.size(); ++k) {
        if (bytes[k] == '\n') {
            ++at.line;
            at.column = 1;
        } else {
            ++at.column;
        }
    }
    at.column += static_cast<int>(offset > bytes.size() ? offset - bytes.size() : 0);
    return at;
}

TEST(CheckFastPaths, PositionsInAnyOrderAreTheCountedOnes) {
    std::mt19937 random(22);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(std::uniform_int_distribution<std::size_t>(0, 300)(random), 'x');
        for (char& c : bytes) c = "ab\n\r "[random() % 5];
        check::FileText file(bytes);
        // Mostly rising, as the rules add them, with steps back and past the end.
        std::size_t offset = 0;
        for (int ask = 0; ask < 40; ++ask) {
            if (random() % 6 == 0) offset = random() % (bytes.size() + 3);
            else offset += random() % 20;
            check::Position got = file.positionOf(offset);
            check::Position want = countedPosition(bytes, offset);
            ASSERT_EQ(got.line, want.line) << "round " << round << " offset " << offset;
            ASSERT_EQ(got.column, want.column) << "round " << round << " offset " << offset;
        }
    }
}

codes::Token tokenOf(codes::TokenKind kind, std::size_t offset, std::size_t length) {
    codes::Token token;
    token.kind = kind;
    token.offset = static_cast<std::uint32_t>(offset);
    token.length = static_cast<std::uint32_t>(length);
    return token;
}

TEST(CheckFastPaths, ALayoutFromTheCountOfTextCellsIsThePlacedOne) {
    std::mt19937 random(80);
    const std::string line(600, 'x');
    for (int round = 0; round < 500; ++round) {
        check::LineLayout placed;
        std::size_t offset = 0;
        int cells = 0;
        // Text runs with colour codes between them, runs often ending on a row's edge.
        while (offset < 320) {
            std::size_t length = random() % 3 == 0 ? static_cast<std::size_t>(80 - cells % 80) : random() % 30;
            placed.place(line, tokenOf(codes::TokenKind::text, offset, length));
            offset += length;
            cells += static_cast<int>(length);
            if (random() % 2) placed.place(line, tokenOf(codes::TokenKind::colour, offset, 0));
        }
        check::LineLayout counted = check::LineLayout::afterText(cells);
        ASSERT_EQ(counted.widest(), placed.widest()) << "round " << round;
        // The next token lands on the same spot, and so does the one after.
        for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{79}}) {
            codes::Token next = tokenOf(codes::TokenKind::text, offset, length);
            check::Spot a = counted.place(line, next);
            check::Spot b = placed.place(line, next);
            ASSERT_EQ(a.row, b.row) << "round " << round << " cells " << cells;
            ASSERT_EQ(a.column, b.column) << "round " << round << " cells " << cells;
            offset += length;
        }
    }
}
std::vector<std::string> reportOf(const std::vector<check::Finding>& findings) {
    std::vector<std::string> lines;
    for (const check::Finding& f : findings)
        lines.push_back(check::textLine(f) + " " + std::to_string(f.offset) + "-" + std::to_string(f.endOffset) + " " +
                        std::to_string(f.endLine) + ":" + std::to_string(f.endColumn) + " " +
                        std::to_string(f.screenColumn) + "-" + std::to_string(f.screenEndColumn));
    return lines;
}

// Findings on a line take their place from the line's start and the line
// feeds before it; they must agree with a count from the file's start,
// whatever the line ends.
TEST(CheckFastPaths, FindingsStandWhereACountOfLineFeedsPutsThem) {
    const std::vector<std::string> pieces = {"@cls@", "@9F@", "@0a@", "|01", "\x1b[1m", "text", "\r\n", "\n", "\r",
                                             "\n\r", std::string(1, '\0'), "\r\0\n", "\xc4\xbf", std::string(81, 'w')};
    std::mt19937 random(2027);
    for (int round = 0; round < 400; ++round) {
        std::string file;
        for (int k = static_cast<int>(random() % 24); k > 0; --k) file += pieces[random() % pieces.size()];
        for (const char* name : {"F.BBS", "F.PCB"}) {
            for (const check::Finding& f : check::findingsOf(file, name)) {
                check::Position at = countedPosition(file, f.offset);
                ASSERT_EQ(f.line, at.line) << ::testing::PrintToString(file) << " " << f.id;
                ASSERT_EQ(f.column, at.column) << ::testing::PrintToString(file) << " " << f.id;
                if (f.endLine == 0) continue;
                check::Position end = countedPosition(file, f.endOffset);
                ASSERT_EQ(f.endLine, end.line) << ::testing::PrintToString(file) << " " << f.id;
                ASSERT_EQ(f.endColumn, end.column) << ::testing::PrintToString(file) << " " << f.id;
            }
        }
    }
}

TEST(CheckFastPaths, LinesOfTextAndColoursGiveTheScannersFindings) {
    // Colour codes good and bad, bright backgrounds, near-codes, blanks at
    // the end, lines of exactly 80 columns and wider.
    const std::vector<std::string> pieces = {"@8F@", "@0A@", "@F0@", "@0a@", "@ID@", "@X", "@", "@@", "@CLS@", "@1@",
                                             "text ", "A", "   ", "\xdb", std::string(79, 'w'), std::string(20, 'v')};
    std::mt19937 random(1980);
    for (int round = 0; round < 300; ++round) {
        std::string file;
        for (int line = 0; line < 6; ++line) {
            int count = static_cast<int>(random() % 8);
            for (int k = 0; k < count; ++k) file += pieces[random() % pieces.size()];
            file += "\r\n";
        }
        ASSERT_EQ(reportOf(check::checkDisplayBytes(file, "F.BBS", "F.BBS", false)),
                  reportOf(check::checkDisplayBytes(file, "F.BBS", "F.BBS", false, check::LinePath::scanner)))
            << file;
    }
}
}  // namespace
