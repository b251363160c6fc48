// Severity names and the order of findings.
#include "check/Finding.h"

#include <tuple>

namespace check {

std::string_view severityName(Severity severity) {
    switch (severity) {
        case Severity::info: return "info";
        case Severity::warning: return "warning";
        case Severity::error: return "error";
    }
    return "";
}

bool operator<(const Finding& a, const Finding& b) {
    // Compares field by field, a later one only when all before it are equal. Severity takes no
    // part, so two findings that differ only in it count as equivalent.
    return std::tie(a.file, a.line, a.column, a.id, a.message) < std::tie(b.file, b.line, b.column, b.id, b.message);
}

}  // namespace check
