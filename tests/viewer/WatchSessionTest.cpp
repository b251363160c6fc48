// The pieces of the watch session without a terminal: loading a file that
// is being edited (its findings instead of an end), the status row that
// names them, and where the page starts again after a save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/viewer/DisplayFiles.h"
#include "tests/viewer/ViewerFixture.h"
#include "platform/host/ScriptedKeyboard.h"
#include "viewer/HeadlessSession.h"
#include "viewer/Loader.h"
#include "viewer/ViewerSession.h"
#include "viewer/WatchSession.h"

namespace {
class WatchSessionTest : public ViewerFixture {
protected:
    WatchSessionTest() { openLineStore(session); }
    ScratchDirectory scratch;

    std::string load(const std::string& name) {
        currentFile = name;
        return loadEditedFile(session);
    }
};

TEST_F(WatchSessionTest, AFileThatCannotBeLoadedGivesItsReason) {
    writeDisplayFile("TOOLONG.BBS", numberedLines(4001));
    std::filesystem::create_directory("FOLDER.BBS");
    const std::pair<const char*, const char*> cases[] = {
        {"MISSING.BBS", "not found"},
        {"NOWHERE\\X.BBS", "its directory is not there"},
        {"FOLDER.BBS", "not a file that can be read"},
        {"TOOLONG.BBS", "more than 4,000 lines"},
    };
    for (const auto& [name, reason] : cases) EXPECT_EQ(load(name), reason) << name;

    // The next save that loads is shown in full.
    writeDisplayFile("TOOLONG.BBS", numberedLines(4000));
    EXPECT_EQ(load("TOOLONG.BBS"), "");
    EXPECT_EQ(loader.lineCount, 4000);
    EXPECT_EQ(fetchLine(session, 4000), "line 4000 ");
}

TEST(WatchSession, TheFindingBarNamesTheFileAndTheWayOut) {
    std::string bar = findingBar("ART\\MENU.BBS", "not found");
    EXPECT_EQ(bar.size(), 80u);
    EXPECT_EQ(bar.rfind(" ART\\MENU.BBS: not found ", 0), 0u);
    EXPECT_EQ(bar.substr(bar.size() - 13), "  [Q] = Quit ");
    // A path too long for the row gives up its front; the reason stays.
    std::string longBar = findingBar("C:\\" + std::string(90, 'D') + "\\MENU.BBS", "its directory is not there");
    EXPECT_EQ(longBar.size(), 80u);
    EXPECT_EQ(longBar.rfind(" ...DDD", 0), 0u);
    EXPECT_NE(longBar.find("D\\MENU.BBS: its directory is not there  [Q] = Quit "), std::string::npos) << longBar;
}

// A window of 24 rows: 24 lines a page, the pause after the 24th.
TEST(WatchSession, ThePageKeepsItsPlaceAsFarAsTheFileStillHasIt) {
    struct Case {
        int pageStart, currentLine, lineCount, start;
    };
    const Case cases[] = {
        {1, 10, 100, 1},    // a prompt within the first window
        {1, 24, 100, 1},    // the pause after the first window
        {1, 48, 100, 25},   // the pause after the second: lines 25 to 48 are shown
        {53, 60, 100, 53},  // a page begun by the previous-page key
        {1, 101, 100, 78},  // END OF FILE: the last 23 lines above an empty row
        {1, 48, 30, 25},    // shorter now, but it still has line 25
        {1, 72, 30, 7},     // shorter than the place: its last window
        {1, 48, 10, 1},     // shorter than a window
        {1, 1, 0, 1},       // empty
    };
    for (const Case& c : cases) {
        int top = topLineShown(c.pageStart, c.currentLine, 24);
        EXPECT_EQ(keptPageStart(top, c.lineCount, 24), c.start) << c.pageStart << " " << c.currentLine;
    }
}
bool shows(const TextScreen& screen, std::string_view text) {
    for (int r = 1; r <= screen.rows(); ++r) {
        std::string row;
        for (int c = 1; c <= screenColumns; ++c) row += static_cast<char>(screen.cell(r, c).ch);
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
}

// The whole session without a terminal, on a stepped clock: the file's
// directory removed (the status row says the directory is not there) and
// made again with a new save, which is shown; with inotify and without.
TEST(WatchSession, ShowsTheFileAgainWhenItsDirectoryIsRemovedAndMadeAgain) {
    for (WatchMethod method : {WatchMethod::inotify, WatchMethod::polling}) {
        SCOPED_TRACE(method == WatchMethod::inotify ? "inotify" : "polling");
        ScratchDirectory scratch;
        std::filesystem::create_directory("art");
        writeDisplayFile("art/SHOW.BBS", {"first version"});
        int step = 0;
        HeadlessRun run = runHeadless(
            [&](ViewerSession& session) { runWatching(session, "art/SHOW.BBS", ViewSettings{}, method); }, HeadlessScript{},
            [&](const WaitedScreen& wait) {
                if (step == 0 && shows(wait.screen, "first version")) {
                    std::filesystem::remove_all("art");
                    step = 1;
                } else if (step == 1 && shows(wait.screen, "art/SHOW.BBS: its directory is not there")) {
                    std::filesystem::create_directory("art");
                    writeDisplayFile("art/SHOW.BBS", {"second version"});
                    step = 2;
                } else if (step == 2 && shows(wait.screen, "second version")) {
                    step = 3;
                }
            });
        EXPECT_EQ(step, 3) << "the screen reloads each time";

        EXPECT_TRUE(run.scriptEnded);
        if (method == WatchMethod::inotify) {
            EXPECT_TRUE(shows(run.last, "art is back: watching it again")) << "said on the status row";
        }
        EXPECT_TRUE(shows(run.last, "second version"));
    }
}
}  // namespace
