// State reset and screen reading shared by the viewer tests.
#include "tests/viewer/ViewerFixture.h"

#include "console/Messages.h"
#include "errors/ErrorExits.h"
#include "linestore/MemoryArray.h"
#include "viewer/Interpreter.h"
#include "viewer/Loader.h"
#include "viewer/Pager.h"

void resetViewerState() {
    driver = DriverState{};
    detectVideo(driver.viewerScreen);
    driver.refusedTypes = std::string(refusedTypeList);
    interpreter = InterpreterState{};
    interpreter.hexDigits = "0123456789ABCDEF";
    pager = PagerState{};
    console = ConsoleState{};
    errors = ErrorState{};
    storeTable = StoreTable{};
    loader = LoaderState{};
    currentFile.clear();
}

std::string shownRow(int row) {
    std::string text = host().screen.rowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
