// The check run: paths (files, directory walks, patterns), unreadable
// paths, the exit statuses, the order of findings and the JSON form.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/CheckCommand.h"
#include "app/Options.h"
#include "check/CheckRun.h"
#include "tests/support/FileContents.h"
#include "tests/viewer/DisplayFiles.h"

namespace {
// Runs the check inside the test process and catches what it would print. A test writes its files
// with write, calls one of the run overloads, and compares the status and both texts in the
// Result.
class CheckRunTest : public ::testing::Test {
protected:
    struct Result {
        int status;
        std::string out;
        std::string err;
    };

    // Binary mode keeps CR LF and lone LF as given, which the findings depend on. The stream is a
    // temporary, so it is closed and the file complete when the statement ends.
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Used once for each stream, as the last thing done with it.
    static std::string contents(std::FILE* file) { return contentsAndClose(file); }

    // Temporary files stand in for stdout and stderr, since runCheck writes to C streams. The
    // braces evaluate from left to right, after the run has ended.
    static Result run(const check::CheckOptions& options) {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        int status = check::runCheck(options, out, err);
        return {status, contents(out), contents(err)};
    }
    static Result run(std::vector<std::string> paths, bool strict = false, check::Format format = check::Format::text,
                      int jobs = 0) {
        check::CheckOptions options;
        options.paths = std::move(paths);
        // strict lowers the failing level to warnings; otherwise the default of CheckOptions
        // stands.
        if (strict) options.failOn = check::Severity::warning;
        options.format = format;
        options.jobs = jobs;
        return run(options);
    }

    ScratchDirectory scratch;
};

TEST_F(CheckRunTest, StatusesFollowTheWorstFinding) {
    std::filesystem::create_directory("d");
    write("d/CLEAN.BBS", "@1F@fine\r\n");
    write("d/INFO.BBS", "@9F@blinks\r\n");
    write("d/WARN.BBS", "@cls@\r\n");
    // One byte more than the 65,521 a line can hold, and no line end is needed for the error.
    write("d/ERROR.BBS", std::string(65522, 'x'));
    // Even when strict, a note does not fail the run; the blink in INFO.BBS stays below the level.
    EXPECT_EQ(run({"d/CLEAN.BBS", "d/INFO.BBS"}, true).status, check::statusClean);
    EXPECT_EQ(run({"d/WARN.BBS"}).status, check::statusClean);
    EXPECT_EQ(run({"d/WARN.BBS"}, true).status, check::statusFindings);
    EXPECT_EQ(run({"d/ERROR.BBS"}).status, check::statusFindings);
    // A path that cannot be read decides the status, but the files after it are still checked and
    // reported.
    Result missing = run({"d/NONE.BBS", "d/WARN.BBS"});
    EXPECT_EQ(missing.status, check::statusFailure);
    EXPECT_EQ(missing.err, "tintshow: d/NONE.BBS: No such file or directory\n");
    EXPECT_EQ(missing.out.rfind("d/WARN.BBS:1:1: warning: code-case:", 0), 0u) << missing.out;
}

TEST_F(CheckRunTest, DirectoriesAndPatternsTakeTheFilesTheViewerShows) {
    std::filesystem::create_directories("bbs/sub");
    std::filesystem::create_directory("bbs/.hidden");
    // The same faulty line goes into each file, so a file taken by mistake shows up in the output.
    for (const char* name : {"bbs/B.BBS", "bbs/a.bbs", "bbs/sub/C.BBS", "bbs/GAME.EXE", "bbs/notes.txt", "bbs/CONFIGWC.BBS", "bbs/NOEXT",
                             "bbs/.hidden/D.BBS"})
        write(name, "@cls@\r\n");
    Result walked = run({"bbs"}, false, check::Format::text, 3);
    std::string expected;
    // The expected order is by bytes: upper case sorts before lower case, which puts B.BBS ahead
    // of a.bbs.
    for (const char* name : {"bbs/B.BBS", "bbs/a.bbs", "bbs/sub/C.BBS"})
        expected += std::string(name) +
                    ":1:1: warning: code-case: @cls@ is shown as written: codes are upper case; did you mean @CLS@?\n";
    EXPECT_EQ(walked.out, expected);
    EXPECT_EQ(walked.status, check::statusClean);

    Result matched = run({"bbs/*.BBS"});
    EXPECT_EQ(matched.out.substr(0, matched.out.find(':')), "bbs/B.BBS");
    // One line each for B.BBS and a.bbs: the pattern matches whatever the case and does not go
    // down into sub.
    EXPECT_EQ(std::count(matched.out.begin(), matched.out.end(), '\n'), 2);
    Result none = run({"bbs/*.ZZZ"});
    // A pattern without a match is a failure like a missing file, so a mistyped one cannot pass as
    // a run without findings.
    EXPECT_EQ(none.status, check::statusFailure);
    EXPECT_EQ(none.err, "tintshow: bbs/*.ZZZ: no display file matches\n");
}

TEST_F(CheckRunTest, SameSortedOutputWhateverTheThreads) {
    // A report of several write batches, which go out while files are
    // still being checked; directories that threads walk at once, among
    // files of the top directory.
    std::string lines;
    // Two findings a line, the unknown @x@ and the lower-case @cls@, so 200 from these lines.
    for (int k = 0; k < 100; ++k) lines += "@x@ @cls@\r\n";
    for (int k = 0; k < 6; ++k) std::filesystem::create_directories("D" + std::to_string(k) + "/deeper");
    for (int k = 0; k < 40; ++k) {
        // Files 0 to 11 lie in the top directory, the others in D0 to D5, and those divisible by 4
        // one level deeper. File 18 goes to D0/, file 24 to D0/deeper/.
        std::string directory = k < 12 ? "" : "D" + std::to_string(k % 6) + (k % 4 == 0 ? "/deeper/" : "/");
        write(directory + "F" + std::to_string(k) + ".BBS", "|01\r\n" + lines);
    }
    // The run with one thread is the reference that eight threads must match byte for byte.
    std::string once = run({"."}, false, check::Format::text, 1).out;
    EXPECT_EQ(run({"."}, false, check::Format::text, 8).out, once);
    // D0 comes first, and in it F18 ahead of F30 and of deeper, as "F" sorts before "d".
    EXPECT_EQ(once.rfind("./D0/F18.BBS:1:1:", 0), 0u);
    // The |01 at the top of each file adds one finding to the 200.
    EXPECT_EQ(std::count(once.begin(), once.end(), '\n'), 40 * 201);
    EXPECT_GT(once.size(), 512u * 1024);
    std::vector<std::string> names;
    std::istringstream report(once);
    for (std::string line; std::getline(report, line);) names.push_back(line.substr(0, line.find(':')));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST_F(CheckRunTest, JsonLinesCarryTheSameFieldsEscaped) {
    write("E.BBS", "\x1b[2J@user@\r\n");
    Result json = run({"E.BBS"}, false, check::Format::json);
    ASSERT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 2);
    for (char c : json.out) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
    // Cut at the first newline, because parse accepts one value and the output holds two.
    nlohmann::json first = nlohmann::json::parse(json.out.substr(0, json.out.find('\n')));
    EXPECT_EQ(first["file"], "E.BBS");
    EXPECT_EQ(first["line"], 1);
    EXPECT_EQ(first["column"], 1);
    EXPECT_EQ(first["severity"], "warning");
    EXPECT_EQ(first["id"], "ansi-sequence");
    EXPECT_EQ(first["message"], "\u2190[2J is an ANSI escape sequence; shown here as its glyphs");
}
}  // namespace

namespace {
// A file of another dialect is checked as the viewer shows it: a line
// dialect in its own codes, at the file's own lines and columns.
TEST_F(CheckRunTest, OtherDialectsByExtensionOrAsTold) {
    // The extension alone selects pcboard here. MENU.TXT has to be told its dialect through the
    // options.
    write("WELCOME.PCB", "@X1FHello @HOMEPHONE@\r\n");
    write("MENU.TXT", "|15Hi @CLS@\r\n");
    Result pcboard = run({"WELCOME.PCB"}, true);
    EXPECT_EQ(pcboard.out,
              "WELCOME.PCB:1:1: note: dialect: read as pcboard, in its own codes\n"
              "WELCOME.PCB:1:11: warning: unknown-code: @HOMEPHONE@ is not a pcboard code this program knows and is shown as written\n");
    // The unknown code is a warning and the run is strict. The pipe run below also has a warning
    // but keeps the default level, so it ends clean.
    EXPECT_EQ(pcboard.status, check::statusFindings);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    check::CheckOptions told;
    told.paths = {"MENU.TXT"};
    told.jobs = 1;
    told.dialect = codes::Dialect::pipe;
    EXPECT_EQ(check::runCheck(told, out, err), check::statusClean);
    EXPECT_EQ(contents(out),
              "MENU.TXT:1:1: note: dialect: read as pipe, in its own codes\n"
              "MENU.TXT:1:7: warning: wildcat-code: @CLS@ is one of this program's own codes; a pipe file shows it as written\n");
    // The error stream is not read, so it is closed by hand.
    std::fclose(err);
}

// Takes the same way as the command line, parser first and command after. A value the parser
// refuses fails the test, so the bad values below must get through it and be refused by
// runCheckCommand.
int commandStatus(const std::vector<std::string>& arguments) {
    std::string error;
    std::optional<ParsedOptions> options = parseOptions(arguments, error);
    EXPECT_TRUE(options.has_value()) << error;
    return options ? runCheckCommand(*options) : -1;
}

TEST(CheckCommandTest, RefusesBadValuesWithStatusTwo) {
    EXPECT_EQ(commandStatus({"--check", "-j", "0", "X.BBS"}), check::statusFailure);
    EXPECT_EQ(commandStatus({"--check", "--jobs=two", "X.BBS"}), check::statusFailure);
    EXPECT_EQ(commandStatus({"--check"}), check::statusFailure);
    // Strict, so a warning added to the example file would fail this test.
    EXPECT_EQ(commandStatus({"--check", "--strict", "-j", "2", TINTSHOW_SOURCE_DIR "/examples/WELCOME.BBS"}),
              check::statusClean);
}
}  // namespace

namespace {
TEST_F(CheckRunTest, AWalkTakesDisplayFilesOnlyAndCountsTheRest) {
    for (const char* directory : {"tree/.git/objects", "tree/old", "tree/art"}) std::filesystem::create_directories(directory);
    const std::string bad = "@cls@\r\n";
    // Four are taken by name: A.BBS, LOGO.ans, W.PCB and the one with a letter outside ASCII.
    // NOTES.TXT needs the include, old and .git are left out as directories, and the names with ~,
    // .bak and # count as three backups.
    for (const char* name : {"tree/A.BBS", "tree/art/LOGO.ans", "tree/W.PCB", "tree/\xc3\x84RGER.BBS", "tree/old/OLD.BBS",
                             "tree/.git/objects/X.BBS", "tree/A.BBS~", "tree/A.BBS.bak", "tree/#A.BBS#", "tree/NOTES.TXT"})
        write(name, bad);
    write("tree/PIC.PNG", "\x89PNG\r\n\x1a\n");
    write("tree/ARC.ZIP", std::string("PK\x03\x04\0\0", 6));
    // Its name would be taken, but the NULs stand in the text before any Ctrl-Z, so it counts as
    // binary.
    write("tree/BIN.BBS", std::string("MZ\0\0@cls@\r\n", 11));
    // NULs after the Ctrl-Z, as in a SAUCE record, leave it a display file.
    write("tree/SAUCED.BBS", "@cls@\r\n\x1a" + std::string("SAUCE00\0\0\0", 10));
    check::CheckOptions options;
    options.paths = {"tree"};
    options.verbose = true;
    options.filter.excludes = {"old"};
    options.filter.includes = {"*.TXT"};
    Result walked = run(options);
    std::vector<std::string> files;
    std::istringstream lines(walked.out);
    for (std::string line; std::getline(lines, line);) files.push_back(line.substr(0, line.find(':')));
    // One entry a finding, so SAUCED.BBS appears twice: for its code and for the bytes after its
    // Ctrl-Z. The order is by bytes, which puts \xc3 last.
    EXPECT_EQ(files, (std::vector<std::string>{"tree/A.BBS", "tree/NOTES.TXT", "tree/SAUCED.BBS", "tree/SAUCED.BBS", "tree/W.PCB",
                                               "tree/art/LOGO.ans", "tree/\xc3\x84RGER.BBS"}))
        << walked.out;
    // The picture and the archive are the two with other names. A directory left out counts once,
    // not once for each file in it.
    EXPECT_EQ(walked.err,
              "tintshow: checked 6 files; left out 2 with other names, 3 backups, 1 binaries, 1 excluded, "
              "1 dot-directories, 0 of other kinds\n");
    // Named, a file is checked whatever its name or bytes.
    Result named = run({"tree/A.BBS~", "tree/BIN.BBS"});
    EXPECT_EQ(std::count(named.out.begin(), named.out.end(), '\n'), 2) << named.out;
}
}  // namespace
