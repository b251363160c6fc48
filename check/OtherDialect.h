// The check of an ANSI file, which the viewer lays onto a grid and shows
// through its own codes: what it cannot show as the file means it. Positions are the file's lines (counted by LF) and byte
// columns, as for this program's own files.
#pragma once

#include <string_view>
#include <vector>

#include "check/Finding.h"
#include "codes/Dialect.h"

namespace check {

std::vector<Finding> checkOtherDialect(std::string_view bytes, std::string_view reportedName, codes::Dialect dialect);

}  // namespace check
