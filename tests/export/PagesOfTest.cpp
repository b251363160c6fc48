// The pages of one file as values, and a file that cannot be shown as a
// record that reaches the export's and the pipe's messages with the file's
// name and the reason in words.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "export/DisplayListing.h"
#include "export/PageStream.h"
#include "export/PagesOf.h"
#include "tests/files/TempDir.h"
#include "tests/support/RunCommand.h"
#include "viewer/Pager.h"

namespace {
// Every line gets CR LF, the last one too, and binary mode writes the two bytes as they stand, so
// n entries make exactly n ended lines.
void writeLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
}

// One row holding `text`, as a page shows it.
Row pageOf(const std::string& text) {
    Row row;
    // Text longer than the row is cut at its last cell, and cells past a shorter text keep the
    // value a new Row gives them.
    for (std::size_t c = 0; c < text.size() && c < row.cells.size(); ++c) row.cells[c].ch = static_cast<std::uint8_t>(text[c]);
    return row;
}

// Blanks at the end are cut so that rows compare by their text. In a row of nothing but blanks the
// search gives npos, which plus one wraps to 0, and the erase leaves an empty string.
std::string rowText(const Row& row) {
    std::string text;
    for (const Cell& cell : row.cells) text += static_cast<char>(cell.ch);
    return text.erase(text.find_last_not_of(' ') + 1);
}

TEST(PagesOf, EachPageSaysWhyItStoppedAndAtWhichLine) {
    TempDir dir;
    std::vector<std::string> lines;
    for (int n = 1; n <= 30; ++n) lines.push_back("line " + std::to_string(n) + (n == 27 ? "@PAUSE@" : ""));
    writeLines(dir.at("A.BBS"), lines);
    FilePages pages = pagesOf(DisplayFile{"A.BBS", dir.at("A.BBS"), {}}, PageSettings{});
    ASSERT_FALSE(pages.failure);
    ASSERT_EQ(pages.pages.size(), 3u);
    EXPECT_EQ(pages.pages[0].stop, PageStop::fullPage);
    EXPECT_EQ(pages.pages[0].line, 24);
    EXPECT_EQ(pages.pages[1].stop, PageStop::pause);
    EXPECT_EQ(pages.pages[1].line, 27);
    EXPECT_EQ(pages.pages[2].stop, PageStop::endOfFile);
    // The expected bar goes through pageOf and rowText as well, so both sides are cut to the row's
    // width and lose their trailing blanks alike.
    EXPECT_EQ(rowText(pages.pages[2].page.rows.back()), rowText(pageOf(std::string(lastFileBar))));
    // The bytes given instead of the path: the same pages.
    std::ifstream in(dir.at("A.BBS"), std::ios::binary);
    // The parentheses around the first iterator keep this from being parsed as the declaration of
    // a function.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FilePages fromBytes = pagesOf(DisplayFile{"A.BBS", "", bytes}, PageSettings{});
    // The loop below indexes both lists by the first one's count, so a difference in length has to
    // end the test here.
    ASSERT_EQ(fromBytes.pages.size(), pages.pages.size());
    for (std::size_t i = 0; i < pages.pages.size(); ++i) EXPECT_EQ(fromBytes.pages[i].page.rows, pages.pages[i].page.rows);
    // Not the last listed file: the END OF FILE bar offers the next one.
    PageSettings notLast;
    notLast.lastFile = false;
    std::string bar = rowText(pagesOf(DisplayFile{"A.BBS", dir.at("A.BBS"), {}}, notLast).pages.back().page.rows.back());
    EXPECT_NE(bar.find("[N]ext file"), std::string::npos) << bar;
}

TEST(PagesOf, AFileThatCannotBeShownIsARecordInWords) {
    TempDir dir;
    writeLines(dir.at("MANY.BBS"), std::vector<std::string>(4001, "x"));
    // The short first line shows that the record counts lines from 1 and names the one that
    // failed, here 2, not just the file.
    writeLines(dir.at("WIDE.BBS"), {"a", std::string(70000, 'w')});
    dir.directory("SUB.BBS");
    struct Case {
        std::string name;
        PageFailure::Kind kind;
        std::string message;
        // A file that cannot be read sets errorNumber and leaves resultCode 0; one that does not
        // fit does the reverse. An elementNumber of -1 means that the case does not check it.
        int errorNumber, resultCode, elementNumber;
    };
    const Case cases[] = {
        {"GONE.BBS", PageFailure::Kind::cannotRead, "GONE.BBS: not found", 53, 0, -1},
        {"SUB.BBS", PageFailure::Kind::cannotRead, "SUB.BBS: not a file that can be read", 75, 0, -1},
        {"MANY.BBS", PageFailure::Kind::doesNotFit, "MANY.BBS: more than 4,000 lines", 0, 8, 4001},
        {"WIDE.BBS", PageFailure::Kind::doesNotFit, "WIDE.BBS: line 2 does not fit in the line store", 0, 10, 2},
    };
    for (const Case& c : cases) {
        FilePages pages = pagesOf(DisplayFile{c.name, dir.at(c.name), {}}, PageSettings{});
        // The record is dereferenced below, so a case without one must stop the test.
        ASSERT_TRUE(pages.failure) << c.name;
        EXPECT_TRUE(pages.pages.empty()) << c.name;
        EXPECT_EQ(pages.failure->kind, c.kind) << c.name;
        EXPECT_EQ(pages.failure->file, c.name);
        EXPECT_EQ(pages.failure->message, c.message);
        EXPECT_EQ(pages.failure->errorNumber, c.errorNumber) << c.name;
        EXPECT_EQ(pages.failure->resultCode, c.resultCode) << c.name;
        if (c.elementNumber >= 0) {
            EXPECT_EQ(pages.failure->elementNumber, c.elementNumber) << c.name;
        }
    }
}

// A file listed, then gone before it is shown: the pages of the files before
// it stay, and the stream ends with its record.
TEST(PagesOf, AFileMissingFromTheListEndsTheStreamWithItsRecord) {
    TempDir dir;
    writeLines(dir.at("A.BBS"), {"a"});
    writeLines(dir.at("B.BBS"), {"b"});
    DisplayListing listing = listDisplayFiles(dir.dos("*.BBS"), {});
    ASSERT_FALSE(listing.failure);
    ASSERT_EQ(listing.files.size(), 2u);
    EXPECT_FALSE(listing.files[0].lastFile);
    EXPECT_TRUE(listing.files[1].lastFile);
    // Removed only after the listing was made: the list still names the file, and the loss shows
    // when pagesOf comes to read it.
    std::filesystem::remove(dir.at("B.BBS"));
    EXPECT_FALSE(pagesOf(listing.files[0].file, PageSettings{}).failure);
    FilePages gone = pagesOf(listing.files[1].file, PageSettings{});
    ASSERT_TRUE(gone.failure);
    // The name is taken from the listing, since the message repeats it in the form the listing
    // gave it.
    EXPECT_EQ(gone.failure->message, listing.files[1].file.name + ": not found");
}

// These are refused while the list is made, before there is a page to draw, so the record comes
// from the listing itself, with the kind notShown and no files beside it.
TEST(DisplayListing, TheCommandLineRefusalsAreRecords) {
    struct Case {
        std::string argumentText;
        std::string message;
    };
    // The file type refusal gives the name in capitals, while the message for a pattern without a
    // match repeats the path as typed.
    for (const Case& c : {Case{"", "Calling Syntax is:  TINTSHOW [filespec] [/NO]"}, Case{"A,B", "A,B - bad filename."},
                          Case{"game.exe", "GAME.EXE is an unacceptable file type."},
                          Case{"/nonexistent/*.BBS", "no display file to show matches /nonexistent/*.BBS"}}) {
        DisplayListing listing = listDisplayFiles(c.argumentText, {});
        ASSERT_TRUE(listing.failure) << c.argumentText;
        EXPECT_EQ(listing.failure->kind, PageFailure::Kind::notShown);
        EXPECT_EQ(listing.failure->message, c.message);
        EXPECT_TRUE(listing.files.empty());
    }
}

TEST(PagesOf, TheExportAndThePipeNameTheFileAndTheReason) {
    TempDir dir;
    writeLines(dir.at("A.BBS"), {"first"});
    writeLines(dir.at("Z.BBS"), std::vector<std::string>(4001, "x"));
    dir.directory("M.BBS");
    for (const std::string& mode : {std::string("--export=txt -o ") + dir.path, std::string("--no-status")}) {
        // The order of the redirections matters: stderr is first joined to the captured output,
        // then stdout alone is dropped. The other way round both would be lost and ran.out would
        // be empty.
        Ran ran = run("cd " + dir.path + " && " + TINTSHOW_BINARY + " " + mode + " A.BBS Z.BBS 2>&1 >/dev/null");
        EXPECT_EQ(ran.status, 2) << mode;
        EXPECT_EQ(ran.out, mode == "--no-status" ? "tintshow: stopped at Z.BBS: more than 4,000 lines\n"
                                                 : "tintshow: not exported: Z.BBS: more than 4,000 lines\n")
            << mode;
        ran = run("cd " + dir.path + " && " + TINTSHOW_BINARY + " " + mode + " M.BBS 2>&1 >/dev/null");
        EXPECT_EQ(ran.status, 2) << mode;
        // Only the part common to both modes is looked for, as the words before the file name
        // differ between export and pipe.
        EXPECT_NE(ran.out.find("M.BBS: not a file that can be read"), std::string::npos) << ran.out;
    }
}
}  // namespace
