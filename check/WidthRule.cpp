// How wide a line is on the caller's screen once the sample values are
// filled in: wider than 80 columns it wraps; when its last stretch ends
// exactly at the right edge, the blank the pager adds to every line starts
// a row of its own, so the caller sees an empty row after it.
#include <string>

#include "check/Rules.h"
#include "screen/TextScreen.h"

namespace check {

void reportWidth(const LineCheck& line, const LineLayout& layout, int lastCell) {
    if (layout.widest() > screenColumns)
        line.findings.add(line.whole(layout.widest()), "wide-line",
                          "line is " + std::to_string(layout.widest()) +
                              " columns wide with the sample values filled in; it wraps at 80");
    if (lastCell > 0 && lastCell % screenColumns == 0)
        line.findings.add(line.whole(lastCell), "full-row",
                          "the line's text ends in column 80, so the blank the viewer adds to every line wraps: "
                          "the caller sees an empty row after it");
}

}  // namespace check
