// The scanner and the writer of each dialect. ANSI has no line scanner: it
// is laid onto a grid first (codes/ansi/).
#pragma once

#include <memory>

#include "codes/Dialect.h"
#include "codes/Token.h"
#include "codes/Writer.h"

namespace codes {

// The scanner of a line dialect (not ansi, not wwiv): nullptr for those.
// Substitution only concerns this program's own variable codes.
std::unique_ptr<LineScanner> makeScanner(Dialect dialect, bool substitution = true);
// The writer of a dialect read and written (not wwiv: nullptr).
std::unique_ptr<DialectWriter> makeWriter(Dialect dialect, WriterOutput output);

}  // namespace codes
