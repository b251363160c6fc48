// A fresh fake host of 25 rows and fresh viewer state for each test, with the
// text window set as the pager sets it (rows 1 to 24). Rows count from 1.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/FakeHost.h"
#include "viewer/Driver.h"
#include "viewer/Interpreter.h"

// Every piece of state the viewer reads, back to its start value.
void resetViewerState();
// Row `row` of the screen without its trailing blanks.
std::string shownRow(int row);

class ViewerFixture : public ::testing::Test {
protected:
    ViewerFixture() {
        resetViewerState();
        pc::setTextWindow(1, 24);
    }
    // One line as the pager shows it: the interpreter (with the driver's
    // substitution setting and `textColour` carried from line to line),
    // then the step after the line.
    void showLine(const std::string& line);
    FakeHost fake;
    TextColour textColour;
};
