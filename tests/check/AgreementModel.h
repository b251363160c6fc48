// The agreement between the check's reading of a line and the viewer's
// rendering of it, shared by the property test and the fuzz target.
#pragma once

#include <random>
#include <string>

#include "codes/DialectTable.h"

namespace agreement {

// A line of code-like fragments of every line dialect, as fetchLine gives
// it (one blank at the end).
std::string randomLine(std::mt19937& random);
// Renders the line, read in `dialect`, at the top-left of a cleared 25-row
// screen model and compares with the check's layout of that dialect's
// tokens; empty when they agree, else what differs (offWindow when the line
// is too long to compare).
std::string disagreement(const std::string& line, codes::Dialect dialect = codes::Dialect::wildcat);
// The dialects the viewer scans line by line as written.
inline constexpr const auto& lineDialects = codes::lineDialects;
inline constexpr const char* offWindow = "the line runs off the window";

}  // namespace agreement
