// A fresh fake host of 25 rows and a fresh viewer session on it for each
// test, with the text window set as the pager sets it (rows 1 to 24). The
// session's structs are at hand under their own names. Rows count from 1.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeHost.h"
#include "viewer/Driver.h"
#include "viewer/Interpreter.h"
#include "viewer/ViewerSession.h"

// Every piece of state of the session back to its start value, with the
// driver's screen as start-up detects it.
void resetViewerState(ViewerSession& session);
// Row `row` of the screen without its trailing blanks.
std::string shownRow(const TextScreen& screen, int row);

// A session on a fake host, its structs under their own names.
struct SessionHolder {
    explicit SessionHolder(int rows = 25, bool colour = true) : fake(rows, colour) {}
    FakeHost fake;
    std::unique_ptr<ViewerSession> sessionOwner = std::make_unique<ViewerSession>(fake.host);
    ViewerSession& session = *sessionOwner;
    DriverState& driver = session.driver;
    PagerState& pager = session.pager;
    LoaderState& loader = session.loader;
    ScrollState& scrolling = session.scrolling;
    ConsoleState& console = session.console;
    ErrorState& errors = session.errors;
    DirSearchState& dirSearchState = session.dirSearchState;
    FileListState& fileList = session.fileList;
    StoreTable& storeTable = session.storeTable;
    std::string& currentFile = session.currentFile;
    std::string& currentHostFile = session.currentHostFile;
};

class ViewerFixture : public ::testing::Test, public SessionHolder {
protected:
    ViewerFixture() {
        resetViewerState();
        pc::setTextWindow(session.host, 1, 24);
    }
    void resetViewerState() { ::resetViewerState(session); }
    std::string shownRow(int row) const { return ::shownRow(session.host.screen, row); }
    // Writes the lines and loads them into the line store as the current file.
    void loadLines(const std::vector<std::string>& lines);
    // One line as the pager shows it: the interpreter (with the driver's
    // substitution setting and `textColour` carried from line to line),
    // then the step after the line.
    void showLine(const std::string& line);
    TextColour textColour;
};
