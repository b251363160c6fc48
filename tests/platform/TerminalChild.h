// The programs that the terminal tests run in a child process on a
// pseudo-terminal: the test executable starts itself again with
// TINTSHOW_TEST_CHILD set to one of the modes below, and the child runs
// that program under runInTerminal instead of the tests. Rows and columns
// count from 1.
#pragma once

#include <functional>

#include "screen/TextScreen.h"

constexpr const char* childModeVariable = "TINTSHOW_TEST_CHILD";

// Modes:
//   flood       floodScreen with floodLines lines, "DONE" on the bottom row,
//               then waits for a key and ends normally.
//   keys        shows each key on row 2 as "KEY <count> <ch> <scan>" until
//               Ctrl-D.
//   wait-key    floodScreen with waitLines lines, "WAITING" on the bottom
//               row, then reads keys for ever.
//   wait-sleep  the same, then sleeps for ever.
//   throw       "WAITING", then throws an exception the session does not
//               know, which main's outer handler reports.
//   paced       floodScreen with floodLines lines through a presenter whose
//               clock makes a frame due at every line; then writes the
//               count of frames it sent to the file named by
//               childReportVariable, shows "DONE" and waits for a key.
//   stuck       fills the terminal until it takes no more, writes "full" to
//               the report file, then shows new screens for ever: with a
//               reader that never reads, every one waits for the terminal.
constexpr const char* childReportVariable = "TINTSHOW_TEST_REPORT";
constexpr int floodLines = 3000;
constexpr int waitLines = 200;

// The status row at the bottom, a text window above it, and `lines` lines
// of every byte value in every colour, wrapping now and then; afterLine
// runs after each line end.
void floodScreen(TextScreen& screen, int lines, const std::function<void()>& afterLine);
