// tintshow --check: the parsed options turned into a check run.
#pragma once

#include "app/Options.h"

// Runs the check that the options ask for and gives the exit status; a
// mistake in the options is reported on standard error with status 2.
int runCheckCommand(const ParsedOptions& options);
