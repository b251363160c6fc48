// The check of one display file's bytes: every rule family run over it,
// the lines read once through the scanner the viewer uses.
#pragma once

#include <string_view>
#include <vector>

#include "check/Finding.h"

namespace check {

// `reportedName` is given to every finding; `hostName`, the file's own
// name, is tested against the names the viewer never shows when
// `testName` is set (a file named on the command line; a directory walk
// leaves such files out instead).
std::vector<Finding> checkDisplayBytes(std::string_view bytes, std::string_view reportedName, std::string_view hostName,
                                       bool testName);

}  // namespace check
