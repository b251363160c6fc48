// Colour codes whose background is 8 to F: blinking here, a bright
// background on terminals set for bright backgrounds.
#include <string>

#include "check/Quote.h"
#include "check/Rules.h"

namespace check {

void checkColour(const LineCheck& line, const codes::Token& colour) {
    if (colour.colour.op != codes::ColourChange::Op::attribute || colour.colour.value < 0x80) return;
    // Built in one string: a file in bright colours has many of these.
    std::string code = quoted(colour.bytes(line.fetched));
    static constexpr std::string_view tail =
        ": it blinks here, and is a bright background on terminals set for bright backgrounds";
    std::string message;
    message.reserve(code.size() + 16 + 1 + tail.size());
    message.append(code).append(" has background ").append(code, 1, 1).append(tail);
    // A colour code takes no cell; it is placed at the cell it colours.
    Span span = line.shown(colour.offset, colour.length);
    span.endCell = span.cell;
    line.findings.add(span, "blink", std::move(message));
}

}  // namespace check
