// State reset and screen reading shared by the viewer tests.
#include "tests/viewer/ViewerFixture.h"

#include "tests/viewer/DisplayFiles.h"

// Puts a session back to its start values and gives tests short ways to load a file, show one line
// and read a row back.
void resetViewerState(ViewerSession& session) {
    session.driver = DriverState{};
    // Comes after the driver is replaced, since a fresh DriverState would wipe the detected
    // screen.
    detectVideo(session.host, session.driver.viewerScreen);
    session.driver.refusedTypes = std::string(refusedTypeList);
    session.scrolling = ScrollState{};
    session.pager = PagerState{};
    session.console = ConsoleState{};
    session.errors = ErrorState{};
    session.storeTable = StoreTable{};
    session.loader = LoaderState{};
    session.currentFile.clear();
    session.currentHostFile.clear();
}

std::string shownRow(const TextScreen& screen, int row) {
    std::string text = screen.rowText(row);
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void ViewerFixture::loadLines(const std::vector<std::string>& lines) {
    writeDisplayFile("SHOWN.BBS", lines);
    currentFile = "SHOWN.BBS";
    loadDisplayFile(session);
}

void ViewerFixture::showLine(const std::string& line) {
    PagerLineHost lineHost(session);
    Interpreter interpreter(pc::screen(session.host), lineHost, driver.substitutionOn);
    interpreter.textColour = textColour;
    interpreter.renderLine(line);
    // Carries the colour over to the next call, which builds its own interpreter.
    textColour = interpreter.textColour;
    lineShown(session, pager.nonstopMode, pager.stopRequested);
}
