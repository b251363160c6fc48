// The first commands a new user types, through the whole program on a
// pseudo-terminal: the DOS screens as they always were, then, once the
// terminal is given back, one line on standard error that names the file
// and the reason; the status stays 0.
#include <string>

#include "tests/e2e/FailureFixture.h"
#include "viewer/Driver.h"
#include "viewer/Pager.h"

namespace {
namespace fs = std::filesystem;

struct FirstCommand {
    const char* name;
    std::vector<std::string> arguments;
    const char* said;       // the line on standard error; empty: nothing
    int keyRow = 0;         // a prompt or notice on this row waits for a key
    const char* keyText = "";
    const char* key = " ";
    bool asNobody = false;  // a file nobody but root may read
    const char* listing = "";  // row 6 at the key: the count of files listed
    const char* input = nullptr;  // standard input, from a file
};

class FirstCommandTest : public FailureTest, public ::testing::WithParamInterface<FirstCommand> {};
}  // namespace

TEST_P(FirstCommandTest, ShowsTheDosScreenThenSaysWhy) {
    const FirstCommand& c = GetParam();
    if (c.asNobody && !canRunAsNobody()) GTEST_SKIP() << "cannot start a child as an unprivileged user";
    writeBytes("MENU.BBS", "menu\r\n");
    writeBytes("NEWS.BBS", "news\r\n");
    fs::create_directory(path("OLD"));
    fs::create_directory(path("DISPLAY"));
    writeBytes("DISPLAY/b.bbs", "b\r\n");
    writeBytes("DISPLAY/A.ANS", "a\r\n");
    writeBytes("DISPLAY/NOTES.TXT", "not shown\r\n");
    fs::create_directory(path("ART.BBS"));
    writeBytes("LOCKED.BBS", "secret\r\n");
    fs::permissions(path("LOCKED.BBS"), fs::perms::none);
    if (c.input != nullptr) {
        writeBytes("INPUT.TXT", c.input);
        standardInput = path("INPUT.TXT").string();
    }
    start(c.arguments, c.asNobody);
    if (c.keyRow != 0) {
        ASSERT_TRUE(waitForRowText(c.keyRow, c.keyText)) << screenDump();
        EXPECT_EQ(session.rowText(6).rfind(c.listing, 0), 0u) << screenDump();
        if (c.input != nullptr) {
            EXPECT_NE(session.rowText(8).find("STDIN.BBS"), std::string::npos) << screenDump();
        }
        session.send(c.key);
    }
    ASSERT_TRUE(session.waitForExit(timeout)) << screenDump();
    // The banner stays where the DOS program left it, scrolled up one row.
    EXPECT_EQ(session.rowText(1).rfind(std::string(bannerLines[1]), 0), 0u) << screenDump();
    expectTerminalGivenBack();
    EXPECT_EQ(standardError(), std::string(c.said)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FirstCommandTest,
    ::testing::Values(
        FirstCommand{"Typo", {"MENU.BSS"}, "tintshow: MENU.BSS: no such file\n"},
        FirstCommand{"TypoInLowerCase", {"menu.bss"}, "tintshow: menu.bss: no such file\n"},
        FirstCommand{"Directory", {"OLD"}, "tintshow: OLD: no display files in this directory\n"},
        FirstCommand{"NoMatch", {"*.BSS"}, "tintshow: no file matches '*.BSS'\n"},
        FirstCommand{"NoMatchWithTheSwitch", {"*.BSS", "/NO"}, "tintshow: no file matches '*.BSS'\n"},
        FirstCommand{"MissingDirectory", {"GONE/*.BBS"}, "tintshow: no file matches 'GONE/*.BBS'\n"},
        FirstCommand{"MissingFileInADirectory", {"OLD/MENU.BBS"}, "tintshow: OLD/MENU.BBS: no such file\n"},
        FirstCommand{"DirectoryWithAnExtension", {"ART.BBS"}, "tintshow: ART.BBS: is a directory\n"},
        FirstCommand{"Unreadable", {"LOCKED.BBS"}, "tintshow: LOCKED.BBS: permission denied\n", 23,
                     "Program will terminate in 15 seconds", " ", true},
        FirstCommand{"RefusedType", {"GAME.EXE"}, "tintshow: GAME.EXE: a file type the viewer does not show\n"},
        // Names the shell gave, listed under the pattern that covers them.
        FirstCommand{"SeveralFiles", {"MENU.BBS", "NEWS.BBS"}, "", 10, "Strike any key to begin", "\x1b", false,
                     " 2 files match *.BBS"},
        // A directory: its display files, as a search of it lists them.
        FirstCommand{"DirectoryOfDisplayFiles", {"DISPLAY"}, "", 10, "Strike any key to begin", "\x1b", false,
                     " 2 files match DISPLAY\\*.*"},
        FirstCommand{"DirectoryWithItsSlash", {"DISPLAY/", "/NO"}, "", 10, "Strike any key to begin", "\x1b", false,
                     " 2 files match DISPLAY\\*.*"},
        // Several paths: the listing names each argument's pattern.
        FirstCommand{"SeveralPaths", {"DISPLAY/", "MENU.BBS", "GONE.BBS"}, "tintshow: GONE.BBS: no such file\n", 10,
                     "Strike any key to begin", "\x1b", false, " 3 files match DISPLAY\\*.* MENU.BBS GONE.BBS"},
        FirstCommand{"Shown", {"MENU.BBS"}, "", 10, "Strike any key to begin", "\x1b"},
        // Standard input, read once; the keys come from the terminal.
        FirstCommand{"StandardInput", {"-"}, "", 10, "Strike any key to begin", "\x1b", false, "", "piped\r\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// On a terminal that takes 24-bit colour, a run in the terminal's own 16
// colours ends with a notice that the VGA's are there to be had, once;
// --quiet and --palette=vga leave it out.
namespace {
struct NoticeCase {
    const char* name;
    std::vector<std::string> arguments;
    bool noticed;
};
class ColourNoticeTest : public FailureTest, public ::testing::WithParamInterface<NoticeCase> {};
}  // namespace

TEST_P(ColourNoticeTest, IsSaidOnceUnlessQuietOrVga) {
    writeBytes("MENU.BBS", "menu\r\n");
    writeBytes("NEWS.BBS", "news\r\n");
    colourTerm = "truecolor";
    start(GetParam().arguments);
    ASSERT_TRUE(waitForRowText(10, "Strike any key to begin")) << screenDump();
    session.send("\x1b");
    expectTerminalGivenBack();
    std::string said = standardError();
    bool once = said.starts_with("tintshow: the colours were the terminal's own 16") && said.find('\n') + 1 == said.size();
    EXPECT_EQ(once, GetParam().noticed) << said;
    if (!GetParam().noticed) {
        EXPECT_EQ(said, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ColourNoticeTest,
                         ::testing::Values(NoticeCase{"Terminal", {"*.BBS"}, true},
                                           NoticeCase{"Quiet", {"--quiet", "*.BBS"}, false},
                                           NoticeCase{"Vga", {"--palette=vga", "*.BBS"}, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });
