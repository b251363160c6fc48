// The driver from the command line to the end of the run: the banner, the
// switch, the three exits and their rows, the count line, the skips of the
// file loop and lastFile, quitting, and failures reaching the error trap.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "console/Messages.h"
#include "errors/ErrorExits.h"
#include "files/DirSearch.h"
#include "tests/support/FakeHost.h"
#include "tests/viewer/DisplayFiles.h"
#include "tests/viewer/ViewerFixture.h"
#include "viewer/Loader.h"
#include "viewer/Pager.h"

using namespace std::chrono_literals;

namespace {
// Runs the viewer whole against a fake host: a test writes files into the scratch directory,
// scripts the keys, calls run(), and then looks at the screen, the fake clock and the viewer's
// global state. A run finishes either by the ProgramEnd exception or by ScriptEnded, when a prompt
// finds no key left, so the number of keys decides at which prompt a test stops to look. The
// viewer's state outlives a run, so a test that runs it more than once calls resetViewerState() in
// between.
class DriverTest : public ViewerFixture {
protected:
    DriverTest() { pc::resetTextWindow(session.host); }

    enum class Ending { programEnd, waiting };

    // Runs the whole program; `waiting` when it stopped at a prompt for
    // which the script has no key.
    Ending run(const std::string& argumentText, const std::string& keys = "") {
        fake.keyboard.press(keys);
        try {
            runViewer(session, argumentText);
        } catch (const ProgramEnd&) {
        } catch (const ScriptEnded&) {
            return Ending::waiting;
        }
        return Ending::programEnd;
    }

    // A row shown centred by the message line.
    static std::string centred(const std::string& text) {
        // The 38 characters of "GAME.EXE is an unacceptable file type." get 39 - 19 = 20 blanks
        // before them. An odd length is halved downwards, so 5 characters get 37.
        return std::string(static_cast<std::size_t>(39 - static_cast<int>(text.size()) / 2), ' ') + text;
    }

    ScratchDirectory scratch;
};

// Each row is compared over 48 columns. After an ending that scrolls the screen by one row,
// banner[1] is found on row 1.
const char* const banner[] = {
    "                                                ",
    bannerLines[1].data(),  // the version is written in one place
    "         from the Quillbramblecroft BBS         ",
    "                                                ",
};

TEST_F(DriverTest, EmptyCommandLineShowsTheSyntaxAndEndsAtOnce) {
    for (const char* args : {"", "    "}) {
        SCOPED_TRACE(std::string("'") + args + "'");
        resetViewerState();
        fake.screen() = TextScreen(25);
        ASSERT_EQ(run(args), Ending::programEnd);
        const TextScreen& s = fake.screen();
        for (int row = 1; row <= 4; ++row) {
            EXPECT_EQ(s.rowText(row).substr(0, 48), banner[row - 1]);
            // Columns 48 and 49 are the two sides of the banner's right edge, where the reversed
            // colours must stop.
            EXPECT_EQ(s.cell(row, 48).attr, makeAttribute(0, 7));
            EXPECT_EQ(s.cell(row, 49).attr, makeAttribute(7, 0));
        }
        EXPECT_EQ(shownRow(5), "");
        EXPECT_EQ(shownRow(6), " Calling Syntax is:  TINTSHOW [filespec] [/NO]");
        EXPECT_EQ(s.cell(6, 2).attr, makeAttribute(15, 0));
        EXPECT_EQ(shownRow(7), "");
        EXPECT_EQ(s.cursorRow(), 8);
        EXPECT_EQ(s.foreground(), 15);
        EXPECT_TRUE(errors.trapInstalled);  // the end bypassed terminateProgram
    }
}

TEST_F(DriverTest, CommandLineSwitchAndCase) {
    struct Case {
        const char* args;
        const char* filePattern;
        bool substitution;
    };
    // The switch is found without a blank before it, and what follows it is dropped. "/NO" and
    // "X/N" remain file patterns, while "ab/n" is cut to "AB" with substitution off. In the last
    // case only the ASCII letters change case; bytes 0x82 and 0xE9 stay as they were.
    const Case cases[] = {
        {"*.BBS /NO", "*.BBS", false},   {"*.bbs /no", "*.BBS", false}, {"*.BBS/NOW", "*.BBS", false},
        {"*.BBS /NO X", "*.BBS", false}, {"  x.bbs  ", "X.BBS", true},  {"/NO", "/NO", true},
        {"X/N", "X/N", true},            {"ab/n", "AB", false},         {"\x82t\xe9.bbs", "\x82T\xe9.BBS", true},
    };
    for (const Case& c : cases) {
        readCommandLine(session, c.args);
        EXPECT_EQ(driver.filePattern, c.filePattern) << c.args;
        EXPECT_EQ(driver.substitutionOn, c.substitution) << c.args;
    }
}

TEST_F(DriverTest, BadFilenameClearsTheScreenForTheMessage) {
    for (const char* args : {"a.bbs b.bbs", "A,B"}) {
        SCOPED_TRACE(args);
        resetViewerState();
        ASSERT_EQ(run(args), Ending::programEnd);
        // The message shows the pattern in upper case, so the expected text differs from the
        // argument for the first case.
        std::string pattern = args[1] == ',' ? "A,B" : "A.BBS B.BBS";
        // terminateProgram's last line end scrolled the screen up by one row.
        EXPECT_EQ(shownRow(11), centred(pattern + " - bad filename."));
        for (int row = 1; row <= 10; ++row) EXPECT_EQ(shownRow(row), "") << row;
    }
}

TEST_F(DriverTest, UnacceptableTypeShowsThreeMessagesAndWaits) {
    auto started = fake.clock.now;
    ASSERT_EQ(run("game.exe"), Ending::programEnd);
    // The fake clock is what advances, so the four seconds are measured without the test having to
    // last that long.
    EXPECT_NEAR(std::chrono::duration<double>(fake.clock.now - started).count(), 4.0, 0.15);
    // Rows 12, 14 and 21, each one higher after the final scroll.
    EXPECT_EQ(fake.screen().rowText(1).substr(0, 48), banner[1]);
    EXPECT_EQ(shownRow(11), centred("GAME.EXE is an unacceptable file type."));
    EXPECT_EQ(shownRow(13), centred("DOS Wildcards '?' and '*' are acceptable on command line"));
    EXPECT_EQ(shownRow(20), centred("TINTSHOW terminated - no files processed."));
    EXPECT_EQ(fake.screen().cell(11, 30).attr, makeAttribute(14, 1));  // 15 on 0 on a colour screen
}

TEST_F(DriverTest, TypeTestIsASubstringSearchOfTheRefusedTypes) {
    // Beginnings of refused types, such as "X.C" and "X.GI", are refused too, but "X.L" is not,
    // and an empty type passes. The last two patterns have an earlier dot in their directory part
    // and are let through although they end in .COM and .EXE.
    const std::pair<const char*, bool> cases[] = {
        {"X.C", true},   {"X.CO", true},  {"X.G", true},        {"X.GI", true}, {"X.GL", true},
        {"X.BBS", false}, {"X.L", false}, {"*.*", false},       {"X.", false},  {"..\\*.COM", false},
        {"C:\\BBS.DIR\\*.EXE", false},
    };
    for (auto [pattern, refused] : cases) {
        resetViewerState();
        driver.filePattern = pattern;
        bool ended = false;
        try {
            validateCommandLine(session);
        } catch (const ProgramEnd&) {
            ended = true;
        }
        EXPECT_EQ(ended, refused) << pattern;
    }
}

TEST_F(DriverTest, NoMatchEndsSilentlyAfterTheBanner) {
    for (const char* args : {"*.BBS", "NOWHERE\\*.BBS", "/NO"}) {
        SCOPED_TRACE(args);
        resetViewerState();
        ASSERT_EQ(run(args), Ending::programEnd);
        // The banner's four rows have moved up by one, so rows 1 to 3 hold what is left of it and
        // everything from row 4 must be empty.
        for (int row = 4; row <= 24; ++row) EXPECT_EQ(shownRow(row), "") << row;
        EXPECT_EQ(fake.screen().rowText(1).substr(0, 48), banner[1]);
    }
    // The last run had "/NO" alone, which counts as a pattern and so leaves substitution on.
    EXPECT_TRUE(driver.substitutionOn);
}

TEST_F(DriverTest, CountLineForSeveralFilesAndAPauseForOne) {
    // The files are created out of order, yet A.BBS must be the first one offered.
    for (const char* name : {"B.BBS", "A.BBS", "C.BBS"}) writeDisplayFile(name, {"text"});
    auto started = fake.clock.now;
    ASSERT_EQ(run("*.bbs"), Ending::waiting);  // at the first start prompt
    EXPECT_EQ(shownRow(5), "");
    EXPECT_EQ(shownRow(6), " 3 files match *.BBS");
    EXPECT_EQ(shownRow(8), " Current file: A.BBS");
    // With several files the count line is shown and no time passes; the single file below shows
    // no count but takes about two seconds.
    EXPECT_EQ(fake.clock.now, started);

    std::filesystem::create_directory("ONE");
    writeDisplayFile("ONE/only.bbs", {"text"});
    resetViewerState();
    started = fake.clock.now;
    // The lower-case pattern must find ONE/only.bbs on the host, and the name is then shown in
    // upper case.
    ASSERT_EQ(run("one\\*.bbs"), Ending::waiting);
    EXPECT_EQ(shownRow(6), "");
    EXPECT_EQ(shownRow(8), " Current file: ONE\\ONLY.BBS");
    EXPECT_NEAR(std::chrono::duration<double>(fake.clock.now - started).count(), 2.0, 0.15);
}

TEST_F(DriverTest, LastFileIsTheLastListPositionNotTheLastShown) {
    struct Case {
        const char* pattern;
        std::vector<const char*> names;
        bool lastFile;
    };
    // CONFIGWC.BBS and ZZ.EXE are skipped but still hold the last place in the list, so B.BBS is
    // the last file shown without lastFile being set.
    const Case cases[] = {
        {"*.BBS", {"A.BBS", "B.BBS"}, true},
        {"*.BBS", {"A.BBS", "B.BBS", "CONFIGWC.BBS"}, false},
        {"*.*", {"A.BBS", "B.BBS", "ZZ.EXE", "NOTYPE"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.back());
        // The files of the case before would match the pattern too and change the list.
        for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry);
        for (const char* name : c.names) writeDisplayFile(name, {"text of " + std::string(name)});
        resetViewerState();
        // The first blank starts A.BBS, the return leaves its end, and the second blank starts
        // B.BBS, whose end prompt finds the script empty.
        ASSERT_EQ(run(c.pattern, " \r "), Ending::waiting);  // at the second file's END OF FILE
        EXPECT_EQ(currentFile, "B.BBS");
        EXPECT_EQ(driver.lastFile, c.lastFile);
        EXPECT_EQ(fake.screen().rowText(25), c.lastFile ? lastFileBar : nextFileBar);
    }
}

TEST_F(DriverTest, TheRunEndsAfterTheLastFileOrOnQuit) {
    writeDisplayFile("A.BBS", {"a"});
    writeDisplayFile("B.BBS", {"b"});
    ASSERT_EQ(run("*.BBS", " \r x"), Ending::programEnd);
    EXPECT_EQ(currentFile, "B.BBS");
    // A cleared trap tells this ending from the one after an empty command line, where the trap is
    // still installed.
    EXPECT_FALSE(errors.trapInstalled);

    resetViewerState();
    // Escape comes at the first start prompt, when A.BBS is already the current file although none
    // of it has been shown.
    ASSERT_EQ(run("*.BBS", "\x1b"), Ending::programEnd);
    EXPECT_EQ(currentFile, "A.BBS");
    EXPECT_TRUE(pager.quitRequested);
}

// A host name may end in its only "."; it has no type to test and is opened
// by the name it was listed under.
TEST_F(DriverTest, ANameEndingInItsDotIsShown) {
    writeDisplayFile("NOTE.", {"note text"});
    ASSERT_EQ(run("*.*", " "), Ending::waiting);
    EXPECT_EQ(currentFile, "NOTE.");
    EXPECT_EQ(shownRow(1), "note text");
}

TEST_F(DriverTest, AFileThatCannotBeReadGoesToTheErrorTrap) {
    std::filesystem::create_directory("DIR.BBS");
    // No keys are scripted, so reaching a prompt would give `waiting`; ProgramEnd shows that the
    // failure came before any key was asked for.
    ASSERT_EQ(run("*.BBS"), Ending::programEnd);
    EXPECT_EQ(fake.presenter.tones, (std::vector<int>{660, 550}));
    EXPECT_EQ(errors.errorNumber, 75);  // path/file access error: not a file
}

TEST_F(DriverTest, ConfigFilesAreNeverShown) {
    // The test is a substring search, so a longer name holding it is skipped too.
    for (const char* name : {"A.BBS", "CONFIGWC.BBS", "MYCONFIGWC.BBS", "Z.BBS"}) writeDisplayFile(name, {name});
    // One blank and one return are enough to get from A.BBS to Z.BBS, so the two files between
    // them used up no key.
    ASSERT_EQ(run("*.BBS", " \r"), Ending::waiting);  // at the start prompt after A.BBS
    EXPECT_EQ(currentFile, "Z.BBS");
}

TEST_F(DriverTest, TheBannerIsOnTheTerminalWhileTheDirectoryIsRead) {
    writeDisplayFile("A.BBS", {"a"});
    // Stays at -1 if the hook is not called, which makes the check for a count above 0 fail.
    int presentsBeforeReading = -1;
    std::string bannerWhileReading;
    dirSearchState.readDirectory = [&](std::string_view directory, const std::function<bool(std::string_view)>& wanted,
                                       std::vector<HostEntry>& entries) {
        // The screen model alone would not prove that the banner had reached the presenter, so the
        // number of presents is taken as well, before the real read goes ahead.
        presentsBeforeReading = fake.presenter.presents;
        bannerWhileReading = fake.screen().rowText(2).substr(0, 48);
        return readHostDirectory(directory, wanted, entries);
    };
    run("*.BBS");
    // The hook refers to local variables of this test, so it must be put back before they go out
    // of scope.
    dirSearchState.readDirectory = readHostDirectory;
    EXPECT_GT(presentsBeforeReading, 0);
    EXPECT_EQ(bannerWhileReading, banner[1]);
}

TEST_F(DriverTest, DirectoryPartEndsAtTheLastBackslash) {
    // Neither a drive's colon nor a forward slash ends the directory part: "C:*.BBS" gives an
    // empty prefix, and "A/B\C" is cut after the backslash only.
    const std::pair<const char*, const char*> cases[] = {
        {"*.BBS", ""}, {"C:*.BBS", ""}, {"SUB\\*.BBS", "SUB\\"}, {"..\\A\\B\\X.BBS", "..\\A\\B\\"}, {"A/B\\C", "A/B\\"},
    };
    for (auto [pattern, prefix] : cases) {
        driver.filePattern = pattern;
        findDirPrefix(session);
        EXPECT_EQ(driver.dirPrefix, prefix) << pattern;
    }
}
}  // namespace
