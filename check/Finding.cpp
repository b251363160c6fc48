// Severity names and the order of findings.
#include "check/Finding.h"

#include <tuple>

namespace check {

// A value outside the enumerators falls past the switch and gets an empty name.
std::string_view severityName(Severity severity) {
    switch (severity) {
        case Severity::note: return "note";
        case Severity::warning: return "warning";
        case Severity::error: return "error";
    }
    return "";
}

// Searches through severityName, so both directions share one spelling. The match is exact, and a
// severity left out of this list is not found by name.
std::optional<Severity> severityNamed(std::string_view name) {
    for (Severity severity : {Severity::note, Severity::warning, Severity::error})
        if (severityName(severity) == name) return severity;
    return std::nullopt;
}

// Severity keeps its default, warning, unless the caller changes it afterwards.
Finding findingAt(FileName file, int line, int column, std::string_view id, std::string message) {
    Finding finding;
    finding.file = std::move(file);
    finding.line = line;
    finding.column = column;
    finding.id = id;
    finding.message = std::move(message);
    return finding;
}

bool operator<(const Finding& a, const Finding& b) {
    // Findings that differ only in severity, end or fix compare as equivalent.
    return std::tie(a.file, a.line, a.column, a.id, a.message) < std::tie(b.file, b.line, b.column, b.id, b.message);
}

}  // namespace check
