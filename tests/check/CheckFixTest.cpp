// --fix and --diff: the mended bytes of each kind of mendable finding, a
// second run that changes nothing, the viewer showing the mended file as
// the finding said, a read-only file left alone, a diff that patch applies.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "tests/check/CheckRunner.h"
#include "tests/convert/Screens.h"
#include "tests/viewer/DisplayFiles.h"

namespace {
class CheckFixTest : public ::testing::Test {
protected:
    static CheckResult fix(const std::string& path) {
        check::CheckOptions options = checking({path});
        options.fix = true;
        return checked(options);
    }
    ScratchDirectory scratch;
};

struct MendCase {
    std::string broken;
    std::string mended;
};

const MendCase mendCases[] = {
    {"@cls@Hi @User@!\r\n", "@CLS@Hi @USER@!\r\n"},
    {"@1f@x @0e@y\r\n", "@1F@x @0E@y\r\n"},
    // Only where upper case alone gives the code: a misspelt one stays.
    {"@PAUS@ @pause@\r\n", "@PAUS@ @PAUSE@\r\n"},
    // NULs inside a code are dropped by the viewer; the mend takes them out too.
    {std::string("a@c\0ls@\r\n", 9), "a@CLS@\r\n"},
    // A mend that makes the code after it one that needs a mend too.
    {"@User@N @1f@O\r\n", "@USER@N @1F@O\r\n"},
    // Without a line end at the end, and with LF alone in the file.
    {"one\ntwo @cls@", "one\ntwo @CLS@"},
};

TEST_F(CheckFixTest, MendsEachKindAndASecondRunChangesNothing) {
    for (const MendCase& c : mendCases) {
        writeFile("M.BBS", c.broken);
        CheckResult first = fix("M.BBS");
        EXPECT_EQ(fileBytes("M.BBS"), c.mended) << c.broken;
        EXPECT_NE(first.err.find("M.BBS: mended"), std::string::npos) << first.err;
        EXPECT_EQ(first.out.find("code-case"), std::string::npos) << first.out;
        CheckResult second = fix("M.BBS");
        EXPECT_EQ(fileBytes("M.BBS"), c.mended);
        EXPECT_EQ(second.err, "");
    }
}

TEST_F(CheckFixTest, TheViewerShowsTheMendedCodes) {
    writeFile("M.BBS", "@1f@Blue @cls@\r\n");
    fix("M.BBS");
    ShownScreens mended = screensOf(fileBytes("M.BBS"), "M.BBS");
    // What the finding promised: the file as if written with the codes meant.
    EXPECT_EQ(screenDifference(mended, screensOf("@1F@Blue @CLS@\r\n", "M.BBS")), "");
    // And not what the broken file showed: the codes as text.
    ShownScreens broken = screensOf("@1f@Blue @cls@\r\n", "M.BBS");
    EXPECT_NE(screenDifference(mended, broken), "");
    bool codeShown = false;
    for (const TextScreen& screen : broken.screens)
        for (int r = 1; r <= screen.rows(); ++r) codeShown = codeShown || screen.rowText(r).find("@1f@") != std::string::npos;
    EXPECT_TRUE(codeShown);
}

TEST_F(CheckFixTest, KeepsPermissionsAndLeavesReadOnlyFiles) {
    writeFile("P.BBS", "@cls@\r\n");
    ::chmod("P.BBS", 0640);
    fix("P.BBS");
    struct stat st {};
    ASSERT_EQ(::stat("P.BBS", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(fileBytes("P.BBS"), "@CLS@\r\n");

    writeFile("R.BBS", "@cls@\r\n");
    ::chmod("R.BBS", 0444);
    CheckResult readOnly = fix("R.BBS");
    EXPECT_EQ(fileBytes("R.BBS"), "@cls@\r\n");
    EXPECT_EQ(readOnly.status, check::statusFailure);
    EXPECT_EQ(readOnly.err, "tintshow: R.BBS: read-only; 1 mend not made\n");
    // Its findings are reported as they stand.
    EXPECT_EQ(readOnly.out.rfind("R.BBS:1:1: warning: code-case:", 0), 0u) << readOnly.out;
    // Nothing left beside them.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u);
}

TEST_F(CheckFixTest, TheDiffAppliesWithPatchAndChangesNothing) {
    std::filesystem::create_directory("d");
    std::string broken;
    for (int k = 1; k <= 12; ++k) broken += (k == 2 || k == 11 ? "@cls@ line\r\n" : "line " + std::to_string(k) + "\r\n");
    broken += "last @1f@";
    writeFile("d/D.BBS", broken);
    writeFile("d/CLEAN.BBS", "@CLS@\r\n");
    check::CheckOptions options = checking({"d"});
    options.diff = true;
    CheckResult diff = checked(options);
    EXPECT_EQ(fileBytes("d/D.BBS"), broken);
    EXPECT_EQ(diff.out.rfind("--- d/D.BBS\n+++ d/D.BBS\n@@ -1,5 +1,5 @@\n", 0), 0u) << diff.out;
    EXPECT_NE(diff.out.find("\\ No newline at end of file"), std::string::npos);
    writeFile("fix.diff", diff.out);
    ASSERT_EQ(std::system("patch -s -p0 < fix.diff"), 0);
    std::string fixedByPatch = fileBytes("d/D.BBS");
    writeFile("d/D.BBS", broken);
    fix("d/D.BBS");
    EXPECT_EQ(fileBytes("d/D.BBS"), fixedByPatch);
}
}  // namespace
