// The forms of the findings: the compilers' FILE:LINE:COL: SEVERITY: ID:
// message, or one JSON object a line with the same fields.
#pragma once

#include <string>

#include "check/Finding.h"

namespace check {

std::string textLine(const Finding& finding);
std::string jsonLine(const Finding& finding);

}  // namespace check
