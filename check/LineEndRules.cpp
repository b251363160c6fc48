// Line ends the viewer does not read as the editor wrote them: an LF alone
// stays inside the line and shows as a glyph, and a file that mixes them.
#include <string>

#include "check/Rules.h"

namespace check {

void checkLineEnds(const LineEnds& ends, FileFindings& findings) {
    if (ends.loneLf == 0) return;
    findings.add(Span{ends.firstLoneLf, ends.firstLoneLf + 1}, "lf-line-end",
                 "line ended by LF alone (" + std::to_string(ends.loneLf) +
                     " in the file): the viewer keeps the LF in the line, shows it as \xE2\x97\x99 and goes on with the next line");
    if (ends.crLf + ends.loneCr == 0) return;
    std::string counts = std::to_string(ends.crLf) + " CR LF, ";
    if (ends.loneCr > 0) counts += std::to_string(ends.loneCr) + " CR alone, ";
    findings.add(ends.firstLoneLf, "mixed-line-ends",
                 "mixed line ends: " + counts + std::to_string(ends.loneLf) + " LF alone");
}

}  // namespace check
