// The two ways control leaves the running program: a run-time failure with
// its error number (caught by the driver and handed to the error trap), and
// the end of the program (thrown by the orderly termination and the syntax
// exit, caught by main, which then gives the terminal back).
#pragma once

#include "screen/RunTimeFailure.h"

struct ProgramEnd {};

// Thrown when the user interrupts the program (Ctrl-C, SIGTERM, SIGHUP):
// main gives the terminal back and exits with status 0.
struct Interrupted {};
