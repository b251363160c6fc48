// A line wider than the screen once the sample values are filled in: it
// wraps on the caller's screen.
#include <string>

#include "check/Rules.h"
#include "screen/TextScreen.h"

namespace check {

void checkWidth(const LineCheck& line, const LineLayout& layout) {
    if (layout.widest() <= screenColumns) return;
    line.findings.add(line.fileOffset(0), Severity::warning, "wide-line",
                      "line is " + std::to_string(layout.widest()) +
                          " columns wide with the sample values filled in; it wraps at 80");
}

}  // namespace check
