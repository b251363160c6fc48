// Several path arguments through the whole program on a pseudo-terminal:
// the files of all of them shown in the arguments' order (a directory's in
// its keyed order), one that lists nothing passed over and named on standard
// error once the terminal is given back; the status stays 0.
#include <string>
#include <vector>

#include "tests/e2e/FailureFixture.h"
#include "tests/e2e/PagerTexts.h"

namespace {
namespace fs = std::filesystem;

struct SeveralPaths {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> shown;  // each file's text, in the order shown
    const char* said;                // the lines on standard error
};

class SeveralPathsTest : public FailureTest, public ::testing::WithParamInterface<SeveralPaths> {};
}  // namespace

TEST_P(SeveralPathsTest, ShowsEveryArgumentsFilesInTheirOrder) {
    const SeveralPaths& c = GetParam();
    fs::create_directory(path("a"));
    fs::create_directory(path("b"));
    fs::create_directory(path("EMPTY"));
    writeBytes("a/ONE.BBS", "file a/ONE\r\n");
    writeBytes("a/two.bbs", "file a/two\r\n");
    writeBytes("a/NOTES.TXT", "file a/NOTES\r\n");
    writeBytes("b/ALPHA.BBS", "file b/ALPHA\r\n");
    writeBytes("b/X.BBS", "file b/X\r\n");
    writeBytes("MENU.BBS", "file MENU\r\n");
    std::vector<std::string> arguments{"--quick"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    start(arguments);
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
        bool last = i + 1 == c.shown.size();
        ASSERT_TRUE(waitForAnyRow(c.shown[i])) << c.shown[i] << "\n" << screenDump();
        ASSERT_TRUE(waitForRowText(25, last ? lastFileBar : nextFileBar)) << c.shown[i] << "\n" << screenDump();
        session.send(last ? "X" : "N");
    }
    ASSERT_TRUE(session.waitForExit(timeout)) << screenDump();
    expectTerminalGivenBack();
    EXPECT_EQ(standardError(), std::string(c.said)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SeveralPathsTest,
    ::testing::Values(
        // What the shell makes of a/*.BBS b/*.BBS: names in two directories.
        SeveralPaths{"TwoDirectoriesExpanded", {"a/ONE.BBS", "a/two.bbs", "b/ALPHA.BBS", "b/X.BBS"},
                     {"file a/ONE", "file a/two", "file b/ALPHA", "file b/X"}, ""},
        // The same patterns left to the viewer (quoted).
        SeveralPaths{"TwoPatterns", {"b/*.BBS", "a/*.BBS"}, {"file b/ALPHA", "file b/X", "file a/ONE", "file a/two"}, ""},
        // A directory (its display files, keyed order), then a file elsewhere.
        SeveralPaths{"DirectoryAndFile", {"a/", "b/X.BBS"}, {"file a/ONE", "file a/two", "file b/X"}, ""},
        SeveralPaths{"FileThenDirectory", {"MENU.BBS", "b", "/NO"}, {"file MENU", "file b/ALPHA", "file b/X"}, ""},
        // The order is the arguments', even within one directory's names.
        SeveralPaths{"FilesOutOfOrder", {"b/X.BBS", "MENU.BBS", "b/ALPHA.BBS"}, {"file b/X", "file MENU", "file b/ALPHA"}, ""},
        // What lists nothing is passed over, and named.
        SeveralPaths{"MissingAmongThem", {"a/ONE.BBS", "a/GONE.BBS", "b/X.BBS"}, {"file a/ONE", "file b/X"},
                     "tintshow: a/GONE.BBS: no such file\n"},
        SeveralPaths{"NothingListedByTwo", {"EMPTY", "c/*.BBS", "MENU.BBS", "GAME.EXE"}, {"file MENU"},
                     "tintshow: EMPTY: no display files in this directory\n"
                     "tintshow: no file matches 'c/*.BBS'\n"
                     "tintshow: GAME.EXE: a file type the viewer does not show\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });
