// The check of one display file's bytes: every rule family run over it,
// the lines read once through the scanner the viewer uses.
#pragma once

#include <string_view>
#include <vector>

#include "check/Finding.h"
#include "codes/Dialect.h"

namespace check {

// `reportedName` is given to every finding; `hostName`, the file's own
// name, is tested against the names the viewer never shows when
// `testName` is set (a file named on the command line; a directory walk
// leaves such files out instead).
// Lines of text and colour codes alone are read by a shortcut that gives
// the same findings as the scanner's tokens; `LinePath::scanner` sends
// every line the long way, for a test or a fuzzer to compare the two.
enum class LinePath { shortcut, scanner };
std::vector<Finding> checkDisplayBytes(std::string_view bytes, std::string_view reportedName, std::string_view hostName,
                                       bool testName, LinePath path = LinePath::shortcut);

// The same for a file of a line dialect (pcboard, pipe, ctrl-a), scanned
// in that dialect's codes as the viewer scans it: its codes that are shown
// as written, codes of other dialects (this program's own among them),
// and the line, width, encoding and file rules as for ours.
std::vector<Finding> checkLineDialectBytes(std::string_view bytes, std::string_view reportedName,
                                           std::string_view hostName, bool testName, codes::Dialect dialect);

}  // namespace check
