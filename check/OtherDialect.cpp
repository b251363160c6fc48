// An ANSI file checked through its conversion to this program's codes, as
// the viewer reads it: each thing the conversion cannot carry over is a
// warning.
#include "check/OtherDialect.h"

#include <string>

#include "check/Quote.h"
#include "convert/Converter.h"

namespace check {

std::vector<Finding> checkOtherDialect(std::string_view bytes, std::string_view reportedName, codes::Dialect dialect) {
    Conversion conversion = convertDialect(bytes, dialect, codes::Dialect::wildcat);
    std::vector<Finding> findings;
    FileName name(reportedName);
    findings.push_back(findingAt(name, 1, 1, "dialect",
                        "read as " + std::string(dialectName(dialect)) + " and shown through this program's own codes"));
    for (const codes::Warning& w : conversion.warnings)
        findings.push_back(findingAt(name, w.at.line, w.at.column, "dialect-loss", quoted(w.message)));
    return findings;
}

}  // namespace check
