// The one place that sets the terminal up for the program and gives it back
// on every way out: normal end, error exits (ProgramEnd), Ctrl-C, SIGQUIT
// (Ctrl-\ on the keyboard), SIGTERM, SIGHUP and unexpected exceptions. The
// last screen stays on the terminal and the shell prompt comes below it.
// Ctrl-Z gives the terminal back while the program is stopped and repaints
// the screen when it is continued.
#pragma once

#include <functional>

#include "platform/host/Host.h"
#include "platform/terminal/FrameDiff.h"

// The status of a run that Ctrl-C, SIGTERM or SIGHUP ended, as a shell
// gives it for SIGINT.
constexpr int interruptedStatus = 130;

// Runs program on a host of the terminal; returns the exit status: 0, or
// interruptedStatus when an interrupt ended it. Refuses, with a one-line message on standard error, when
// standard input or output is not a terminal, the terminal cannot move its
// cursor (TERM=dumb, a printing terminal) or it is smaller than 80 columns
// by 24 rows.
// `frames` are the presenter's options (bright backgrounds, palette, CP437).
int runInTerminal(const std::function<void(Host&)>& program, const FrameOptions& frames = {});
