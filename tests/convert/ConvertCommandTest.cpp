// The --convert command: the detection said on standard error, warnings as
// IN:LINE:COL: warning: ..., the output written whole or not at all, the
// exit statuses, and the program converting a file and showing the result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "convert/ConvertCommand.h"
#include "convert/Converter.h"
#include "tests/convert/Screens.h"
#include "tests/export/ExportSamples.h"
#include "tests/support/FileContents.h"
#include "tests/viewer/DisplayFiles.h"

namespace {
// Calls runConvert on small files and compares the exit status, the converted bytes and the exact
// messages. The convert helper gives it temporary streams and returns what they held; the cases
// for a full device and a terminal pass streams of their own. One test runs the built program
// instead, and another feeds LineStreamConverter directly to compare it with convertDialect.
// Status 0 means converted and 2 means refused or failed.
struct Outcome {
    int status;
    std::string out, err;
};

// The request holds the input, the target dialect, the source dialect (detected when absent) and
// the output file (standard output when absent). Both streams are read back and closed after
// runConvert has returned.
Outcome convert(const ConvertRequest& request) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int status = runConvert(request, out, err);
    return {status, contentsAndClose(out), contentsAndClose(err)};
}

class ConvertCommand : public ::testing::Test {
protected:
    ScratchDirectory scratch;
};

TEST_F(ConvertCommand, SaysTheDetectedDialectAndEachWarning) {
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the conversion opens it.
    std::ofstream("MENU.TXT", std::ios::binary) << "|15Hi|PA\r\n\x01Zx @X1F\r\n";
    Outcome run = convert({"MENU.TXT", "pcboard", std::nullopt, std::nullopt});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "@X0FHi@MORE@\r\n\x01Zx @X1F\r\n");
    EXPECT_EQ(run.err,
              "tintshow: MENU.TXT: read as pipe (from its content: 2 pipe codes)\n"
              "MENU.TXT:2:5: warning: text here reads as a code in pcboard, so the output shows it differently\n");
    // The message shows the Ctrl-A byte as ^A, never raw.
    Outcome told = convert({"MENU.TXT", "wildcat", "ctrl-a", std::nullopt});
    EXPECT_EQ(told.err, "MENU.TXT:2:1: warning: ctrl-a code ^AZ is not one this program knows; kept as text\n");
}

TEST_F(ConvertCommand, WritesTheOutputWholeOrNotAtAll) {
    std::ofstream("A.BBS", std::ios::binary) << "@1F@Hi\r\n";
    Outcome run = convert({"A.BBS", "pipe", std::nullopt, std::string("OUT.TXT")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    // Attribute 1F splits into foreground 15, written |15, and background 1, written as 16 + 1 =
    // |17.
    EXPECT_EQ(readBytes("OUT.TXT"), "|15|17Hi\r\n");
    std::filesystem::create_directory("ro");
    std::filesystem::permissions("ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root ignores permission bits, so the refusal can be tested only as another user.
    if (::geteuid() != 0) {
        Outcome refused = convert({"A.BBS", "pipe", std::nullopt, std::string("ro/OUT.TXT")});
        EXPECT_EQ(refused.status, 2);
        EXPECT_FALSE(std::filesystem::exists("ro/OUT.TXT"));
    }
    std::filesystem::permissions("ro", std::filesystem::perms::owner_all);
    // Nothing is written for an input that cannot be read or a dialect that is none.
    Outcome missing = convert({"NONE.BBS", "pipe", std::nullopt, std::string("OUT2.TXT")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "tintshow: NONE.BBS: No such file or directory\n");
    Outcome directory = convert({".", "pipe", std::nullopt, std::string("OUT2.TXT")});
    EXPECT_EQ(directory.status, 2);
    EXPECT_EQ(directory.err, "tintshow: .: a directory; only a regular file is converted\n");
    Outcome unknown = convert({"A.BBS", "renegade", std::nullopt, std::string("OUT2.TXT")});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "tintshow: --to=renegade is no dialect; the dialects are wildcat, pcboard, pipe, ctrl-a, ansi\n");
    // The three failed runs above all named OUT2.TXT, so one check covers them.
    EXPECT_FALSE(std::filesystem::exists("OUT2.TXT"));
    // A standard output that refuses the bytes is a failure that is said.
    if (std::FILE* full = std::fopen("/dev/full", "w")) {
        std::FILE* err = std::tmpfile();
        // Output this short can sit in the stream's buffer, where a full device shows only at a
        // flush; the status must take that late failure into account. The source dialect is given,
        // so no detection line precedes the error.
        EXPECT_EQ(runConvert({"A.BBS", "pipe", "wildcat", std::nullopt}, full, err), 2);
        std::fclose(full);
        EXPECT_EQ(contentsAndClose(err), "tintshow: cannot write standard output: No space left on device\n");
    }
}
// The program itself: a file converted, then shown in its new dialect.
TEST_F(ConvertCommand, TheProgramWritesTheFileAndShowsItAgainInItsDialect) {
    std::ofstream("IN.BBS", std::ios::binary) << "@1F@Hi @PAUSE@there\r\n";
    std::string program = TINTSHOW_BINARY;
    ASSERT_EQ(runCommand(program + " --convert --to=pcboard -o OUT.PCB IN.BBS 2>ERR.TXT"), 0);
    EXPECT_EQ(readBytes("OUT.PCB"), "@X1FHi @MORE@there\r\n");
    EXPECT_EQ(readBytes("ERR.TXT"), "tintshow: IN.BBS: read as wildcat (from its extension .BBS)\n");
    // No dialect is named here, so the program has to recognise the converted file by itself; a
    // code read wrongly would show up in the exported text.
    ASSERT_EQ(runCommand(program + " --export=txt --whole --no-status -o . OUT.PCB"), 0);
    EXPECT_EQ(readBytes("OUT-001.txt"), "Hi there\n");
}
}  // namespace

// The conversion of a line dialect fed a block at a time, whatever the
// blocks, is the conversion of the whole file: lines, places of warnings,
// NUL bytes and line ends cut between blocks, the tail after a Ctrl-Z.
TEST(LineStreamConverter, AnyBlocksGiveTheWholeFilesConversion) {
    // 7 + 121 makes the 128 bytes of a SAUCE record, which follows the Ctrl-Z and so belongs to
    // the tail.
    std::string sauce = "SAUCE00" + std::string(121, ' ');
    sauce[94] = 1;
    sauce[96] = static_cast<char>(132);
    // The length 36 is given because the literal holds NUL bytes, at which a C string would end.
    // Its last CR is followed by three NULs and then the LF: a single line end of five bytes,
    // which small blocks cut in the middle.
    std::string input = std::string(std::string_view("@1F@Hi\r\0\n\nLone\n\r\x01Zx\0y\r\n|15A|PA @X1F\r", 36)) + std::string(3, '\0') +
                        "\n@CLS@ end\r\n\r\n" + "\x1a" + "notes" + sauce;
    for (auto [from, to] : {std::pair{codes::Dialect::wildcat, codes::Dialect::pcboard},
                            std::pair{codes::Dialect::pipe, codes::Dialect::ansi},
                            std::pair{codes::Dialect::ctrlA, codes::Dialect::wildcat}}) {
        Conversion whole = convertDialect(input, from, to);
        // Sizes run from one byte at a time up to the whole file in one feed; substr shortens the
        // last block where the size does not divide evenly.
        for (std::size_t block = 1; block <= input.size(); ++block) {
            Conversion pieces;
            LineStreamConverter converter(
                from, to, [&](std::string_view bytes) { pieces.bytes += bytes; },
                [&](const codes::Warning& w) { pieces.warnings.push_back(w); });
            for (std::size_t at = 0; at < input.size(); at += block) converter.feed(std::string_view(input).substr(at, block));
            converter.finish();
            ASSERT_EQ(pieces.bytes, whole.bytes) << "blocks of " << block;
            ASSERT_EQ(pieces.warnings, whole.warnings) << "blocks of " << block;
        }
    }
}

TEST_F(ConvertCommand, NeverWritesOverItsInputNorReadsWhatIsNoFile) {
    std::ofstream("IN.BBS", std::ios::binary) << "@1F@Hi\r\n";
    ::chmod("IN.BBS", 0600);
    // Both links reach the input under another name, so comparing paths would miss them; the files
    // themselves must be compared.
    std::filesystem::create_hard_link("IN.BBS", "HARD.BBS");
    std::filesystem::create_symlink("IN.BBS", "SOFT.BBS");
    ::mkfifo("PIPE.BBS", 0600);
    struct Case {
        std::string input, output, message;
    };
    // The FIFO cases also guard against hanging: a plain blocking open of a FIFO waits for its
    // other end, and here nobody opens it.
    for (const Case& c : {
             Case{"IN.BBS", "IN.BBS", "tintshow: IN.BBS is the input IN.BBS; --convert never writes over its input\n"},
             Case{"IN.BBS", "./HARD.BBS", "tintshow: ./HARD.BBS is the input IN.BBS; --convert never writes over its input\n"},
             Case{"SOFT.BBS", "IN.BBS", "tintshow: IN.BBS is the input SOFT.BBS; --convert never writes over its input\n"},
             Case{"PIPE.BBS", "OUT.TXT", "tintshow: PIPE.BBS: a FIFO; only a regular file is converted\n"},
             Case{"IN.BBS", ".", "tintshow: .: a directory; -o names the output file\n"},
             Case{"IN.BBS", "PIPE.BBS", "tintshow: PIPE.BBS: No such device or address\n"},  // a FIFO nobody reads
         }) {
        Outcome run = convert({c.input, "pipe", std::nullopt, c.output});
        EXPECT_EQ(run.status, 2) << c.input << " " << c.output;
        EXPECT_EQ(run.err, c.message);
    }
    EXPECT_EQ(readBytes("IN.BBS"), "@1F@Hi\r\n");
    // A temporary left by a run that was killed outright is swept first.
    pid_t gone = ::fork();
    // The child ends at once, and _exit keeps it from running the test program's exit handlers or
    // flushing its copied buffers. Once it is waited for, its number belongs to no running
    // process.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The name carries the process number, which is how a leftover is told from the temporary of a
    // run still at work.
    std::string stale = ".tintshow-" + std::to_string(gone) + "-AbCdEf.part";
    std::ofstream(stale) << "half";
    Outcome made = convert({"IN.BBS", "pipe", std::nullopt, std::string("OUT.TXT")});
    EXPECT_EQ(made.status, 0);
    EXPECT_EQ(made.err, "tintshow: removed ./" + stale + ", left by a run that was killed\n"
                        "tintshow: IN.BBS: read as wildcat (from its extension .BBS)\n");
    EXPECT_FALSE(std::filesystem::exists(stale));
    // IN.BBS was set to 0600 above, and the output must not be opened to others by default file
    // permissions.
    EXPECT_EQ(std::filesystem::status("OUT.TXT").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << "as private as the input";
}

TEST_F(ConvertCommand, ATerminalGetsTheRawBytesOnlyWhenAskedWithDash) {
    std::ofstream("IN.TXT", std::ios::binary) << "\x1b[2J|15Hi\r\n";
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    // The slave side is a real terminal to runConvert, while the master lets the test read what
    // was sent. O_NOCTTY keeps it from becoming the test's controlling terminal.
    std::FILE* terminal = ::fdopen(::open(::ptsname(master), O_WRONLY | O_NOCTTY), "w");
    ASSERT_NE(terminal, nullptr);
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(runConvert({"IN.TXT", "wildcat", "pipe", std::nullopt}, terminal, err), 2);
    EXPECT_EQ(contentsAndClose(err),
              "tintshow: --convert would send the codes of the converted file to this terminal; give -o FILE, or -o - for "
              "the raw bytes\n");
    err = std::tmpfile();
    // Read as pipe, the escape sequence is plain text and passes through unchanged, which is why
    // it can be looked for on the master.
    EXPECT_EQ(runConvert({"IN.TXT", "wildcat", "pipe", std::string("-")}, terminal, err), 0);
    EXPECT_EQ(contentsAndClose(err), "");
    // Closing flushes anything the stream still holds, so it must come before the read.
    std::fclose(terminal);
    char got[64] = {};
    EXPECT_GT(::read(master, got, sizeof got), 0);
    EXPECT_NE(std::string(got).find("\x1b[2J"), std::string::npos);
    ::close(master);
}
