// The last line of defence around the whole program. An exception that got
// past everything else (none should) ends the program here: the terminal
// session has given the terminal back while the exception left it, one line
// on standard error says what happened, and the exit status is
// `failureStatus`: 0 for the DOS form, which always ends with 0, 2 for the
// long options' modes.
#pragma once

#include <functional>

int runGuarded(const std::function<int()>& program, int failureStatus = 0);
