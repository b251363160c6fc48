// What the viewer refuses or fails on: more lines than the line store is
// opened for, a line longer than one of its data blocks holds, and names
// that the viewer never shows.
#include <string>

#include "check/Quote.h"
#include "check/Rules.h"
#include "displayfile/Limits.h"
#include "displayfile/ShownNames.h"
#include "files/DosWildcard.h"

namespace check {

namespace {
std::string withThousands(std::size_t value) {
    std::string digits = std::to_string(value);
    // Working from the right keeps the places still to come unmoved by the commas already put in:
    // 1234567 gets one at 4, then at 1, giving 1,234,567. Stopping at 0 keeps 123 from starting
    // with a comma.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}
}  // namespace

void checkLineLength(const LineCheck& line) {
    // The stored length is what counts, and a line of exactly the longest length passes.
    if (line.line.stored.size() <= longestStoredLine) return;
    line.findings.add(Span{line.line.start, line.line.end}, "line-too-long",
                      "line of " + withThousands(line.line.stored.size()) + " bytes; the viewer holds at most " +
                          withThousands(longestStoredLine) + " in a line and ends with an error");
}

void checkLineCount(int lines, std::size_t firstExtraLine, FileFindings& findings) {
    // A count equal to the capacity still fits; the finding goes to the offset the caller gives
    // for the first line beyond it.
    if (lines <= lineStoreCapacity) return;
    findings.add(firstExtraLine, "too-many-lines",
                 withThousands(static_cast<std::size_t>(lines)) + " lines; the viewer ends with an error after " +
                     withThousands(lineStoreCapacity));
}

void checkName(std::string_view hostName, FileFindings& findings) {
    std::string name = dosUpperCase(hostName);
    // A match anywhere in the name is enough, so XCONFIGWC.BBS is refused too. Each refusal
    // returns, so a name gets one finding at most.
    if (name.find("CONFIGWC.BBS") != std::string::npos) {
        findings.add(0, "refused-name", quoted(name) + " is never shown by the viewer");
        return;
    }
    // The first dot starts the type: A.B.C is reported as type .B.C. A leading dot counts as no
    // extension.
    std::size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0) {
        findings.add(0, "refused-name",
                     "a name without an extension is never listed by the viewer");
        return;
    }
    if (!listedNameShown(name, refusedTypeList))
        findings.add(0, "refused-type",
                     "files of type " + quoted(name.substr(dot)) + " are never shown by the viewer");
}

}  // namespace check
