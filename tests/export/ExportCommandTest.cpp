// The export and pipe modes of the tintshow command: the pages of the
// examples against golden files (text and ANSI as whole text, PNG by a hash
// of its decoded pixels), each ANSI page played into libvterm against the
// viewer's own screen at that wait, the pages a file's codes stop at, whole
// files, failed writes and standard output as a pipe.
// TINTSHOW_UPDATE_GOLDEN=1 writes the golden files and prints the hashes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/CommandLine.h"
#include "screen/Cp437.h"
#include "tests/export/ExportSamples.h"
#include "platform/host/ScriptedKeyboard.h"
#include "tests/files/TempDir.h"
#include "tests/support/RunCommand.h"
#include "tests/terminal/PtySession.h"
#include "tests/terminal/VirtualTerminal.h"
#include "viewer/Driver.h"
#include "viewer/HeadlessSession.h"
#include "viewer/ViewerSession.h"

namespace {
namespace fs = std::filesystem;

// TINTSHOW_SOURCE_DIR is a string literal put in by the build, so both paths hold whatever
// directory the tests are started from.
const std::string examples = std::string(TINTSHOW_SOURCE_DIR) + "/examples";
const std::string golden = std::string(TINTSHOW_SOURCE_DIR) + "/tests/export/golden";

// The arguments are pasted into a shell command line as they stand. A pattern that the program
// itself must expand therefore needs single quotes from the caller, and a caller may append
// redirections such as 2>&1.
std::string tintshow(const std::string& arguments) { return std::string(TINTSHOW_BINARY) + " " + arguments; }

// Hashes the size and then the colour bytes of the decoded pixels, so a PNG compressed otherwise
// but showing the same picture keeps its hash. The values in png-hashes.inc depend on the
// constants and on the order of the bytes here; changing either makes them all stale.
std::string pixelHash(const RgbImage& image) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    // The size goes in first, low byte first (640 is 80 02 00 00 in hex), so that images with the
    // same run of pixels but another width and height, say 2 by 3 and 3 by 2, do not hash alike.
    for (int v : {image.width, image.height})
        for (int s = 0; s < 32; s += 8) mix(static_cast<std::uint8_t>(v >> s));
    for (const Rgb& p : image.pixels) mix(p.r), mix(p.g), mix(p.b);
    // Sixteen hex digits and the closing NUL need 17 bytes. The leading zeros are kept, so the
    // text has the same length for every hash.
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Only the presence of the variable counts: set to 0 or to nothing, it still turns updating on.
bool updating() { return std::getenv("TINTSHOW_UPDATE_GOLDEN") != nullptr; }

// The order matters as well as the names: the libvterm test pairs entry i with the i-th screen the
// viewer waits on, so a new example page must go in at its place in the viewer's order.
const std::vector<std::string> examplePages = {
    "BULLETIN-001", "BULLETIN-002", "BULLETIN-003", "MENU-001", "MISTAKES-001", "PROMPTS-001",
    "PROMPTS-002",  "PROMPTS-003",  "PROMPTS-004",  "WELCOME-001",
};

// The example pages as PNG, by the hash of their pixels.
const std::map<std::string, std::string> pngHashes = {
#include "tests/export/golden/png-hashes.inc"
};

// The screens the viewer waits on for the examples, pages only, in order.
std::vector<TextScreen> viewerPages() {
    // Enter is the key for every wait the script does not name, which takes the viewer through the
    // files page by page to the end.
    HeadlessScript script;
    script.otherwise = enterKey;
    std::vector<TextScreen> pages;
    CommandLine commandLine = formCommandLine(std::vector<std::string>{examples + "/*.BBS"});
    // The viewer runs in this process without a terminal, and the last callback sees each screen
    // as the viewer waits on it. The start prompt and waits without a reason are no pages of a
    // file, and the export has no file for them, so they are left out to keep the two lists in
    // step.
    runHeadless([&](ViewerSession& session) { runViewer(session, commandLine.argumentText, commandLine.shellNames); }, script, [&](const WaitedScreen& w) {
        if (w.reason != WaitReason::startPrompt && w.reason != WaitReason::none) pages.push_back(w.screen);
    });
    return pages;
}

// A display file in a directory, CRLF line ends.
void writeLines(const std::string& path, const std::vector<std::string>& lines) {
    // Binary mode writes the CR LF pairs below just as they are given.
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
}

// Splits at LF and drops the LF itself. Text after the last LF is not returned, so "a\nb" gives
// only "a" and empty text gives no lines; a caller that uses front() needs at least one LF in the
// text. A CR before the LF would stay on the line.
std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // The condition does the search and sets next, and the step moves just past the LF found, so
    // two LFs in a row give an empty line between them.
    for (std::size_t next; (next = text.find('\n', at)) != std::string::npos; at = next + 1)
        lines.push_back(text.substr(at, next - at));
    return lines;
}

}  // namespace

// Exports the examples three times into one directory, checks that exactly the expected files are
// there, then compares text and ANSI byte for byte and PNG by pixel hash. In an update run the
// golden files are rewritten before they are compared.
TEST(ExportCommand, ExamplesMatchTheirGoldenTextAnsiAndPixels) {
    TempDir dir;
    for (std::string format : {"txt", "ansi", "png"}) {
        ASSERT_EQ(run(tintshow("--export=" + format + " -o " + dir.path + " '" + examples + "/*.BBS'")).status, 0)
            << format;
    }
    // Each page has one file per format: 10 pages and 3 formats make 30 names. They are sorted
    // because entries() gives its names sorted, and comparing the whole lists catches a surplus
    // file as well as a missing one.
    std::vector<std::string> expected;
    for (const std::string& page : examplePages)
        for (std::string ext : {".ans", ".png", ".txt"}) expected.push_back(page + ext);
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(entries(dir.path), expected);
    for (const std::string& page : examplePages) {
        for (std::string ext : {".txt", ".ans"}) {
            std::string made = readFile(dir.at(page + ext));
            // The stream is a temporary that closes at the end of this statement, so the new
            // golden file is complete on disk when the next line reads it back.
            if (updating()) std::ofstream(golden + "/" + page + ext, std::ios::binary) << made;
            EXPECT_EQ(made, readFile(golden + "/" + page + ext)) << page + ext;
        }
        std::string hash = pixelHash(decodePng(readFile(dir.at(page + ".png"))));
        // Printed in the form of an entry of png-hashes.inc, ready to paste. That file is compiled
        // in, so an update run still compares with the old hashes, and changed pixels go on
        // failing until the entry is replaced and the test rebuilt.
        if (updating()) std::printf("    {\"%s\", \"%s\"},\n", page.c_str(), hash.c_str());
        auto known = pngHashes.find(page);
        EXPECT_TRUE(known != pngHashes.end() && known->second == hash) << page << ".png pixels hash to " << hash;
    }
}

// Ties the two ways of showing a file together: the export comes from the command, the screens
// from the viewer run in this process, and both must agree in glyphs and colours.
TEST(ExportCommand, EachAnsiPageShowsInLibvtermAsTheViewersScreen) {
    TempDir dir;
    ASSERT_EQ(run(tintshow("--export=ansi -o " + dir.path + " '" + examples + "/*.BBS'")).status, 0);
    std::vector<TextScreen> screens = viewerPages();
    // This has to stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(screens.size(), examplePages.size());
    for (std::size_t i = 0; i < screens.size(); ++i) {
        // One row more than the page's 25, so the line end after the last row moves the cursor
        // down without scrolling the first row away.
        VirtualTerminal vt(26, 80);
        vt.write(readFile(dir.at(examplePages[i] + ".ans")));
        EXPECT_EQ(terminalDifferences(vt, pageOf(screens[i], true)), "") << examplePages[i];
    }
}

TEST(ExportCommand, LessShowsThePipedPagesFromTheFirstScreen) {
    auto less = findProgram("less");
    if (!less) GTEST_SKIP() << "less is not installed (scripts/setup installs it)";
    PtySession session;
    // 26 rows: a page of 25 and less's own prompt line.
    session.spawn({"sh", "-c", std::string(TINTSHOW_BINARY) + " --rows=25 " + examples + "/*.BBS | " + *less + " -R"}, 26, 80,
                  {{"LESS", ""}, {"LESSOPEN", ""}, {"LESSCLOSE", ""}, {"LESSCHARSET", "utf-8"}});
    // The pipe starts with the first page of the first file, so less's opening screen must equal
    // the first screen the viewer waits on.
    const TextScreen first = viewerPages().front();
    // Row 25 is the last row of the page. Waiting until it has its final text keeps the full
    // comparison below from looking at a screen that less is still drawing.
    ASSERT_TRUE(session.waitFor([&](const PtySession& s) { return s.rowText(25) == first.rowText(25); }))
        << session.rowText(25);
    EXPECT_EQ(terminalDifferences(session.terminal(), pageOf(first, true)), "");
    session.send("q");
    EXPECT_TRUE(session.waitForExit());
}

TEST(ExportCommand, OnePageForEachStopOfTheViewer) {
    TempDir dir;
    // Two pause codes, then a full window's pause 24 lines after the second
    // (the line of the code counts), then the end.
    std::vector<std::string> lines;
    for (int n = 1; n <= 40; ++n) lines.push_back("line " + std::to_string(n) + (n == 3 || n == 10 ? "@PAUSE@" : ""));
    writeLines(dir.at("STOPS.BBS"), lines);
    dir.directory("out");
    // The output goes to a directory of its own, so the list of names below holds outputs only and
    // not STOPS.BBS.
    ASSERT_EQ(run(tintshow("--export=txt --no-status -o " + dir.at("out") + " " + dir.at("STOPS.BBS"))).status, 0);
    ASSERT_EQ(entries(dir.at("out")),
              (std::vector<std::string>{"STOPS-001.txt", "STOPS-002.txt", "STOPS-003.txt", "STOPS-004.txt"}));
    const std::string prompt = "[C]ontinue, [N]onstop, [P]rev, [S]top";
    struct Stop {
        std::string file;
        int row;
        std::string text;
    };
    for (const Stop& stop : {Stop{"STOPS-001.txt", 3, "line 3" + prompt}, Stop{"STOPS-002.txt", 10, "line 10" + prompt},
                             Stop{"STOPS-003.txt", 24, "line 33 " + prompt}, Stop{"STOPS-004.txt", 16, "line 33 " + prompt},
                             Stop{"STOPS-004.txt", 23, "line 40"}}) {
        std::vector<std::string> rows = textLines(readFile(dir.at("out/" + stop.file)));
        // Without the status line a page is the 24 rows of the window, not 25. It must stop the
        // test on a mismatch, since the next line indexes by row.
        ASSERT_EQ(rows.size(), 24u) << stop.file << ": the window only";
        EXPECT_EQ(rows[stop.row - 1], stop.text) << stop.file;
    }
}

// With --whole a file is not cut where the viewer would stop, only where it clears the screen.
TEST(ExportCommand, WholeFilesAreTallWithoutPromptsAndSplitAtClearScreen) {
    TempDir dir;
    // The opening clear must not produce an empty page of its own, and the pause must leave
    // neither a prompt nor a break: the line is expected as "first part".
    std::vector<std::string> lines{"@CLS@first@PAUSE@ part"};
    for (int n = 2; n <= 40; ++n) lines.push_back("line " + std::to_string(n));
    lines.push_back("@CLS@@1F@second part@ENTER@");
    writeLines(dir.at("LONG.BBS"), lines);
    // Without -o the pages go to the current directory, hence the cd; the list below therefore
    // holds the source file too.
    ASSERT_EQ(run("cd " + dir.path + " && " + tintshow("--export=txt --whole LONG.BBS")).status, 0);
    ASSERT_EQ(entries(dir.path), (std::vector<std::string>{"LONG-001.txt", "LONG-002.txt", "LONG.BBS"}));
    std::vector<std::string> first = textLines(readFile(dir.at("LONG-001.txt")));
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(first[0], "first part");
    EXPECT_EQ(first[39], "line 40");
    // The colour code and the closing ENTER code leave no trace in the text, and the page is one
    // line high, not filled up to a window.
    EXPECT_EQ(readFile(dir.at("LONG-002.txt")), "second part\n");
}

TEST(ExportCommand, BrightBackgroundsWhereTheViewerShowsThem) {
    TempDir dir;
    // A SAUCE record (128 bytes) whose flags ask for iCE colours.
    std::string sauce = "SAUCE00" + std::string(87, ' ') + std::string("\x01\x01\x50\0\x19\0\0\0\0\0\0\x01", 12);
    // The parts above give 7 + 87 + 12 = 106 bytes, the flags byte being the last of them at
    // offset 105; 22 NULs fill the record up to 128.
    sauce += std::string(128 - sauce.size(), '\0');
    // Blink (5) on a blue background (44), then the DOS end-of-file byte 1A that separates the
    // picture from its SAUCE record. With iCE colours the blink bit counts as brightness, so blue,
    // 1, becomes 1 + 8 = 9.
    dir.file("ART.ANS", "\x1b[5;44;33mHi\r\n\x1a" + sauce);
    // The attribute 9E has 9 in its background half, that is blue (1) with the top bit (8) set:
    // background 9 with --ice, or background 1 with a blinking glyph without it.
    dir.file("BLINK.BBS", "@9E@Hi\r\n");
    struct Case {
        std::string arguments;
        int background;  // PC colour behind the first glyph
    };
    for (const Case& c : {Case{"ART.ANS", 9}, Case{"--ice BLINK.BBS", 9}, Case{"BLINK.BBS", 1}}) {
        ASSERT_EQ(run("cd " + dir.path + " && " + tintshow("--export=png " + c.arguments)).status, 0) << c.arguments;
        // Both BLINK cases write the same file, the later over the earlier, so each has to be read
        // back before the next case runs.
        std::string made = c.arguments.ends_with("ANS") ? "ART-001.png" : "BLINK-001.png";
        // The corner pixel of the first cell stands for its background, as the H leaves it free.
        EXPECT_EQ(decodePng(readFile(dir.at(made))).at(0, 0), vgaPalette[static_cast<std::size_t>(c.background)])
            << c.arguments;
    }
}

TEST(ExportCommand, OutputsTakeTheHostNamesAndNeverReplaceAFileTheRunReads) {
    TempDir dir;
    // One DOS name for two files, and a backslash that is part of a name.
    writeLines(dir.at("Upper.BBS"), {"first"});
    // Needs a file system that tells upper case from lower: elsewhere this would overwrite
    // Upper.BBS.
    writeLines(dir.at("upper.bbs"), {"second"});
    writeLines(dir.at("back\\slash.bbs"), {"third"});
    // The quotes hand the pattern to the program, so its own DOS matching is tested and not the
    // shell's.
    ASSERT_EQ(run("cd " + dir.path + " && " + tintshow("--export=txt --no-status '*.*'")).status, 0);
    // The first file of a DOS name gets the plain stem. The second would clash with it, so its
    // output keeps the extension as well: upper.bbs-001.txt.
    std::map<std::string, std::string> made = {
        {"Upper-001.txt", "first"}, {"upper.bbs-001.txt", "second"}, {"back\\slash-001.txt", "third"}};
    ASSERT_EQ(entries(dir.path), (std::vector<std::string>{"Upper-001.txt", "Upper.BBS", "back\\slash-001.txt",
                                                           "back\\slash.bbs", "upper.bbs", "upper.bbs-001.txt"}));
    for (const auto& [name, text] : made) EXPECT_EQ(textLines(readFile(dir.at(name))).front(), text) << name;
    // Again over its own outputs, which are now display files of the run:
    // each clash is said and the batch goes on past it.
    Ran again = run("cd " + dir.path + " && " + tintshow("--export=txt --no-status '*.*' 2>&1"));
    // One refused output is enough for status 2, although the rest of the batch goes on.
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.out, "tintshow: not writing ./back\\slash-001.txt for back\\slash.bbs: it would replace "
                         "back\\slash-001.txt, which this run reads\n"
                         "tintshow: not writing ./Upper-001.txt for Upper.BBS: it would replace Upper-001.txt, which this run reads\n"
                         "tintshow: not writing ./upper.bbs-001.txt for upper.bbs: it would replace upper.bbs-001.txt, which "
                         "this run reads\n");
    // The same check as before the second run shows that the refused outputs kept their contents.
    for (const auto& [name, text] : made) EXPECT_EQ(textLines(readFile(dir.at(name))).front(), text) << name;
}

TEST(ExportCommand, AFailedWriteIsStatusTwoAndLeavesNoHalfFile) {
    TempDir dir;
    // A plain file where a directory is asked for. Using it as the directory itself and as the
    // parent of one gives two different system errors, the first two cases below.
    dir.file("notadir", "x");
    struct Case {
        std::string where;
        std::string prefix;  // the shell's set-up
        std::string reason;
    };
    // A file size limit makes the writes fail part-way, as a full disk does.
    for (const Case& c : {Case{dir.at("notadir"), "", "cannot make the directory " + dir.at("notadir") + ": File exists"},
                          Case{dir.at("notadir/sub"), "", "Not a directory"},
                          Case{dir.at("small"), "ulimit -f 8; ", "cannot write " + dir.at("small") + "/"},
                          Case{dir.at("small"), "ulimit -f 8; ", "File too large"}}) {
        // Only the size limit cases need an existing directory. They are one command run twice,
        // once to look for the path in the message and once for the system's reason.
        if (c.where.ends_with("small")) dir.directory("small");
        // ulimit is built into the shell and holds for what the shell runs, so it has to come in
        // the same sh -c as the command. exec puts the program in the shell's place with that
        // limit in force.
        Ran ran = run("sh -c \"" + c.prefix + "exec " + tintshow("--export=png -o " + c.where + " '" + examples +
                                                                 "/*.BBS' 2>&1") + "\"");
        EXPECT_EQ(ran.status, 2) << c.where;
        EXPECT_NE(ran.out.find("tintshow: "), std::string::npos) << ran.out;
        EXPECT_NE(ran.out.find(c.reason), std::string::npos) << ran.out;
    }
    // A missing directory is made, parents too.
    EXPECT_EQ(run(tintshow("--export=txt -o " + dir.at("made/deeper") + " " + examples + "/MENU.BBS")).status, 0);
    EXPECT_TRUE(fs::exists(dir.at("made/deeper/MENU-001.txt")));
    // What did get written under the limit is whole; nothing else is there.
    for (const std::string& name : entries(dir.at("small"))) {
        // A name with a leading dot would be a working file left behind by the write that failed.
        EXPECT_FALSE(name.starts_with(".")) << name;
        // 25 rows of 16 pixels make 400. A PNG cut off part-way would not decode to that.
        EXPECT_EQ(decodePng(readFile(dir.at("small/" + name))).height, 400) << name;
    }
}

TEST(ExportCommand, NothingShownOrAFileTheViewerCannotHoldIsStatusTwoWithItsReason) {
    TempDir dir;
    writeLines(dir.at("A.BBS"), {"first file"});
    // One file that fits comes before one that does not, to show what happens to the work already
    // done when the second fails.
    writeLines(dir.at("Z.BBS"), std::vector<std::string>(4001, "more lines than the store holds"));
    dir.file("EMPTY.BBS", "");
    struct Case {
        std::string arguments;  // --no-status alone: the pipe mode
        int status;
        std::string message;
    };
    for (const Case& c : {Case{"--export=txt A.BBS Z.BBS", 2, "tintshow: not exported: Z.BBS: "},
                          Case{"--no-status A.BBS Z.BBS", 2, "tintshow: stopped at Z.BBS: "},
                          Case{"--export=txt NONE.BBS", 2, "tintshow: nothing to export: no display file to show matches"},
                          Case{"NONE.BBS", 2, "tintshow: nothing to show: no display file to show matches"},
                          Case{"--export=txt EMPTY.BBS", 0, ""}, Case{"--export=txt --whole EMPTY.BBS", 0, ""}}) {
        // The order of the redirections matters: the error stream goes to where the output went,
        // which is captured, and only then does the output go to a file. So ran.out holds the
        // messages alone.
        Ran ran = run("cd " + dir.path + " && " + tintshow(c.arguments + " 2>&1 >out"));
        EXPECT_EQ(ran.status, c.status) << c.arguments;
        // Every text starts with an empty message, so for the cases with status 0 the second half
        // does the checking: nothing at all may be said.
        EXPECT_TRUE(ran.out.starts_with(c.message) && (c.status != 0 || ran.out.empty())) << ran.out;
    }
    // A.BBS was exported before Z.BBS failed, and the failure does not take its page back.
    EXPECT_EQ(readFile(dir.at("A-001.txt")).substr(0, 10), "first file") << "the outputs before it stay";
}

TEST(ExportCommand, SeveralPathsAreListedInTurnAndOneThatListsNothingIsSaid) {
    TempDir dir;
    dir.directory("a");
    dir.directory("b");
    writeLines(dir.at("a/MENU.BBS"), {"menu of a"});
    writeLines(dir.at("a/NEWS.BBS"), {"news of a"});
    writeLines(dir.at("b/MENU.BBS"), {"menu of b"});
    struct Case {
        std::string paths;
        int status;
        std::string messages;
        std::vector<std::string> firstLines;  // of the piped pages; of the outputs, by name
    };
    for (const Case& c : {
             // A run of one directory's names is listed as a search of it lists them.
             Case{"b a/NEWS.BBS a/MENU.BBS", 0, "", {"menu of b", "menu of a", "news of a"}},
             Case{"'a/*.BBS' NONE.BBS b/MENU.BBS", 2, "tintshow: nothing to show: no display file to show matches NONE.BBS\n",
                  {"menu of a", "news of a", "menu of b"}},
             Case{"NONE.BBS 'x/*.BBS'", 2,
                  "tintshow: nothing to show: no display file to show matches NONE.BBS\n"
                  "tintshow: nothing to show: no display file to show matches x\\*.BBS\n",
                  {}},
         }) {
        // The messages go to a file of their own, so the pages in the pipe and the complaints can
        // be compared separately.
        Ran piped = run("cd " + dir.path + " && " + tintshow("--no-status --rows=25 --color=never " + c.paths + " 2>err"));
        EXPECT_EQ(piped.status, c.status) << c.paths;
        std::vector<std::string> firsts;
        // Of all the rows in the pipe only those that begin a file's text are kept, in the order
        // they came, with the blanks at their ends cut off.
        for (const std::string& line : textLines(piped.out))
            if (line.starts_with("menu") || line.starts_with("news")) firsts.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
        EXPECT_EQ(firsts, c.firstLines) << c.paths;
        EXPECT_EQ(readFile(dir.at("err")), c.messages) << c.paths;
    }
    // Files of two directories that share a stem keep apart; a file two
    // arguments list is written once.
    Ran ran = run("cd " + dir.path + " && " + tintshow("--export=txt --no-status -o out a/MENU.BBS b/MENU.BBS NONE.BBS 'a/*.BBS' 2>&1"));
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "tintshow: nothing to export: no display file to show matches NONE.BBS\n");
    std::map<std::string, std::string> made = {
        {"MENU-001.txt", "menu of a"}, {"MENU.BBS-001.txt", "menu of b"}, {"NEWS-001.txt", "news of a"}};
    // A std::map is walked in key order, so the names collected here are already sorted as
    // entries() sorts them.
    std::vector<std::string> names;
    for (const auto& [name, text] : made) {
        names.push_back(name);
        EXPECT_EQ(textLines(readFile(dir.at("out/" + name))).front().substr(0, text.size()), text) << name;
    }
    EXPECT_EQ(entries(dir.at("out")), names);
}

// The file exports of the same pages serve as the model: joined in page order, they must equal
// what the pipe gets, apart from line ends.
TEST(ExportCommand, APipeGetsThePagesAsColourOrTextWithTheirRowsAndLineEnds) {
    TempDir dir;
    ASSERT_EQ(run(tintshow("--export=ansi -o " + dir.path + " " + examples + "/PROMPTS.BBS")).status, 0);
    ASSERT_EQ(run(tintshow("--export=txt -o " + dir.path + " " + examples + "/PROMPTS.BBS")).status, 0);
    std::string ansi, text;
    for (int n = 1; n <= 4; ++n) {
        ansi += readFile(dir.at("PROMPTS-00" + std::to_string(n) + ".ans"));
        text += readFile(dir.at("PROMPTS-00" + std::to_string(n) + ".txt"));
    }
    // The files end lines as DOS did; a pipe with LF unless --crlf asks.
    auto lineEnds = [](std::string bytes, bool crlf) {
        // Drops every CR and then puts one before each LF if asked, so the result is the same
        // whether the input had LF or CR LF.
        std::string out;
        for (char c : bytes) {
            if (c == '\r') continue;
            if (c == '\n' && crlf) out += '\r';
            out += c;
        }
        return out;
    };
    struct Case {
        std::string environment;
        std::string options;
        std::string expected;
    };
    // An empty NO_COLOR counts as not set. The case with ALWAYS also shows that the word is taken
    // in any case, and it compares with the files' bytes untouched, since those already end lines
    // with CR LF.
    const Case cases[] = {
        {"NO_COLOR=", "", lineEnds(ansi, false)},             // colour by default, into a pipe too
        {"NO_COLOR=1", "", text},                             //
        {"NO_COLOR=1", "--color=auto", text},                 //
        {"NO_COLOR=1", "--color=always", lineEnds(ansi, false)},  // asked for: wins over NO_COLOR
        {"NO_COLOR=", "--color=never", text},                 //
        {"NO_COLOR=", "--color=ALWAYS --crlf", ansi},         // the DOS form of the bytes
        {"NO_COLOR=1", "--crlf", lineEnds(text, true)},       //
        {"TERM=dumb NO_COLOR=", "--color=always", lineEnds(ansi, false)},
    };
    for (const Case& c : cases) {
        // No terminal anywhere: the pages have the DOS screen's 25 rows.
        Ran ran = run(c.environment + " " + tintshow(c.options + " " + examples + "/PROMPTS.BBS </dev/null 2>/dev/null"));
        EXPECT_EQ(ran.status, 0) << c.environment << " " << c.options;
        EXPECT_EQ(ran.out, c.expected) << c.environment << " " << c.options;
    }
    // --rows: every page that many rows, in either form.
    for (std::string colour : {"never", "always"}) {
        Ran tall = run(tintshow("--rows=30 --color=" + colour + " " + examples + "/PROMPTS.BBS </dev/null 2>/dev/null"));
        // PROMPTS.BBS makes 4 pages, so 30 rows each give 120 line ends; a page left at 25 rows
        // would change the count.
        EXPECT_EQ(std::count(tall.out.begin(), tall.out.end(), '\n'), 4 * 30) << colour;
        EXPECT_EQ(tall.out.find('\r'), std::string::npos) << colour;
    }
    // 2 is below the least number of rows, so the command refuses it and prints no page.
    Ran few = run(tintshow("--rows=2 " + examples + "/PROMPTS.BBS 2>&1"));
    EXPECT_EQ(few.status, 2);
    EXPECT_EQ(few.out, "tintshow: --rows=2: a page has 24 to 1000 rows\n");
    // A full disk is a failure; a reader that stops early is not.
    Ran full = run(tintshow(examples + "/PROMPTS.BBS 2>&1 >/dev/full"));
    // Writing to /dev/full fails with "No space left on device". The error stream was pointed at
    // the captured output beforehand, so the message still arrives.
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.out, "tintshow: cannot write the standard output: No space left on device\n");
    // head leaves after 10 bytes while pages may still be coming. PIPESTATUS is a bash array,
    // hence bash here; its first entry is the status of the command itself, where $? would give
    // that of head.
    Ran early = run("bash -c '" + tintshow(examples + "/PROMPTS.BBS") +
                    " 2>&1 | head -c 10 >/dev/null; echo ${PIPESTATUS[0]}'");
    EXPECT_EQ(early.out, "0\n");
    Ran dos = run(tintshow("'" + examples + "/MEN?.BBS' /NO"));
    EXPECT_NE(dos.out.find("@USER@"), std::string::npos) << "the DOS form and its switch work in a pipe too";
}

TEST(ExportCommand, Cp437BytesWhereTheViewerWouldSendThemOrWhenAsked) {
    TempDir dir;
    // DB is the full block and C4 the horizontal line of CP437. 01 is a glyph on the PC screen but
    // a control byte to a terminal, so it must not come out as it is.
    dir.file("G.BBS", "@0F@\xDB\x01 box \xC4\xC4\r\n");
    struct Case {
        std::string command;
        std::string file;  // empty: standard output
    };
    // Three ways to the same bytes: a CP437 locale, the option into a pipe, and the option with an
    // ANSI file.
    for (const Case& c : {Case{"LC_ALL= LC_CTYPE= LANG=en_US.CP437 " + tintshow("G.BBS"), ""},
                          Case{tintshow("--cp437 G.BBS"), ""}, Case{tintshow("--cp437 --export=ansi G.BBS"), "G-001.ans"}}) {
        Ran ran = run("cd " + dir.path + " && " + c.command);
        EXPECT_EQ(ran.status, 0) << c.command;
        std::string out = c.file.empty() ? ran.out : readFile(dir.at(c.file));
        EXPECT_NE(out.find("\xDB"), std::string::npos) << c.command;
        // A pipe ends lines with LF, a file as DOS did.
        EXPECT_NE(out.find(c.file.empty() ? " box \xC4\xC4\x1b[0m\n" : " box \xC4\xC4\x1b[0m\r\n"), std::string::npos)
            << c.command;
        for (char ch : out) {
            // Where char is signed, DB would be negative and fail the test for 0x20 and above,
            // hence the cast.
            auto b = static_cast<unsigned char>(ch);
            EXPECT_TRUE(b >= 0x20 || ch == '\x1b' || ch == '\r' || ch == '\n') << c.command << ": control byte " << int(b);
            // E2 is the first byte of the block and of the line in UTF-8 (E2 96 88 and E2 94 80),
            // so it would show that the glyphs were not sent as CP437.
            if (b == 0xE2) ADD_FAILURE() << c.command << ": UTF-8 in the output";
        }
    }
    run("cd " + dir.path + " && LANG=en_US.CP437 " + tintshow("--export=txt G.BBS"));
    // The full block takes three bytes in UTF-8, hence the first three of the file.
    EXPECT_EQ(readFile(dir.at("G-001.txt")).substr(0, 3), "\u2588") << "files are UTF-8 whatever the locale";
    EXPECT_EQ(run(tintshow("--cp437 --export=png G.BBS 2>/dev/null")).status, 2);
}

TEST(ExportCommand, InputPipedIntoTheViewerLeavesTheKeysToItsTerminal) {
    TempDir dir;
    writeLines(dir.at("ONE.BBS"), {"only line"});
    PtySession session;
    // Standard input is the pipe from echo, so the keys sent below can reach the viewer only
    // through the terminal of the session.
    session.spawn({"sh", "-c", "echo piped | exec " + std::string(TINTSHOW_BINARY) + " ONE.BBS"}, 25, 80, {}, dir.path);
    // Waiting for the prompt first makes sure the viewer is ready before a key is sent.
    ASSERT_TRUE(session.waitForText(10, "                Strike any key to begin -- or [ESC] to cancel"))
        << session.rowText(10);
    session.send(" ");
    ASSERT_TRUE(session.waitFor([](const PtySession& s) { return s.rowText(25).find("END OF FILE") != std::string::npos; }));
    session.send("x");
    ASSERT_TRUE(session.waitForExit());
    EXPECT_EQ(session.exitStatus(), 0);
    // After the exit the terminal must have the modes it had at the start, or the user's shell
    // would be left with the viewer's settings.
    EXPECT_TRUE(sameModes(session.modesAtSpawn(), session.modesNow()));
}
