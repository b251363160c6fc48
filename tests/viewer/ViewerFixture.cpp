// State reset and screen reading shared by the viewer tests.
#include "tests/viewer/ViewerFixture.h"

#include "console/Messages.h"
#include "errors/ErrorExits.h"
#include "linestore/MemoryArray.h"
#include "viewer/Loader.h"
#include "viewer/Pager.h"
#include "viewer/Scrolling.h"

// Puts the viewer's global state back to its start values and gives the tests their way to show a
// line and read a row.
void resetViewerState() {
    driver = DriverState{};
    detectVideo(driver.viewerScreen);
    driver.refusedTypes = std::string(refusedTypeList);
    scrolling = ScrollState{};
    pager = PagerState{};
    console = ConsoleState{};
    errors = ErrorState{};
    storeTable = StoreTable{};
    loader = LoaderState{};
    currentFile.clear();
    currentHostFile.clear();
}

std::string shownRow(int row) {
    std::string text = host().screen.rowText(row);
    // For a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void ViewerFixture::showLine(const std::string& line) {
    Interpreter interpreter(pc::screen(), pagerLineHost(), driver.substitutionOn);
    // The interpreter lives for one line, so the colour is handed in here and taken back
    // afterwards.
    interpreter.textColour = textColour;
    interpreter.renderLine(line);
    textColour = interpreter.textColour;
    lineShown(pager.nonstopMode, pager.stopRequested);
}
