// The --convert command: the detection said on standard error, warnings as
// IN:LINE:COL: warning: ..., the output written whole or not at all, the
// exit statuses, and the program converting a file and showing the result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "convert/ConvertCommand.h"
#include "tests/convert/Screens.h"
#include "tests/export/ExportSamples.h"
#include "tests/support/FileContents.h"
#include "tests/viewer/DisplayFiles.h"

namespace {
struct Outcome {
    int status;
    std::string out, err;
};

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
    EXPECT_EQ(readBytes("OUT.TXT"), "|15|17Hi\r\n");
    std::filesystem::create_directory("ro");
    std::filesystem::permissions("ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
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
    EXPECT_EQ(directory.err, "tintshow: .: not a file that can be read\n");
    Outcome unknown = convert({"A.BBS", "renegade", std::nullopt, std::string("OUT2.TXT")});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "tintshow: --to=renegade is no dialect; the dialects are wildcat, pcboard, pipe, ctrl-a, ansi\n");
    EXPECT_FALSE(std::filesystem::exists("OUT2.TXT"));
    // A standard output that refuses the bytes is a failure that is said.
    if (std::FILE* full = std::fopen("/dev/full", "w")) {
        std::FILE* err = std::tmpfile();
        EXPECT_EQ(runConvert({"A.BBS", "pipe", "wildcat", std::nullopt}, full, err), 2);
        std::fclose(full);
        EXPECT_EQ(contentsAndClose(err), "tintshow: standard output: No space left on device\n");
    }
}
// The program itself: a file converted, then shown in its new dialect.
TEST_F(ConvertCommand, TheProgramWritesTheFileAndShowsItAgainInItsDialect) {
    std::ofstream("IN.BBS", std::ios::binary) << "@1F@Hi @PAUSE@there\r\n";
    std::string program = TINTSHOW_BINARY;
    ASSERT_EQ(runCommand(program + " --convert --to=pcboard -o OUT.PCB IN.BBS 2>ERR.TXT"), 0);
    EXPECT_EQ(readBytes("OUT.PCB"), "@X1FHi @MORE@there\r\n");
    EXPECT_EQ(readBytes("ERR.TXT"), "tintshow: IN.BBS: read as wildcat (from its extension .BBS)\n");
    ASSERT_EQ(runCommand(program + " --export=txt --whole --no-status -o . OUT.PCB"), 0);
    EXPECT_EQ(readBytes("OUT-001.txt"), "Hi there\n");
}
}  // namespace
