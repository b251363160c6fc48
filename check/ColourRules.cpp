// Colour codes whose background is 8 to F: blinking here, a bright
// background on terminals set for bright backgrounds.
#include <string>

#include "check/Quote.h"
#include "check/Rules.h"

namespace check {

void checkColour(const LineCheck& line, const codes::Token& colour) {
    if (colour.colour.op != codes::ColourChange::Op::attribute || colour.colour.value < 0x80) return;
    std::string code = quoted(colour.bytes(line.fetched));
    line.findings.addOncePerLine(line.line.number, line.fileOffset(colour.offset), Severity::info, "blink",
                                 code + " has background " + code.substr(1, 1) +
                                     ": it blinks here, and is a bright background on terminals set for bright backgrounds");
}

}  // namespace check
