// Writing one finding in either form. JSON strings escape everything
// outside printable ASCII, so neither form carries a raw control byte.
#include "check/Report.h"

#include <nlohmann/json.hpp>

namespace check {

std::string textLine(const Finding& f) {
    return f.file + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) + ": " +
           std::string(severityName(f.severity)) + ": " + std::string(f.id) + ": " + f.message;
}

std::string jsonLine(const Finding& f) {
    nlohmann::ordered_json line = {
        {"file", f.file},
        {"line", f.line},
        {"column", f.column},
        {"severity", severityName(f.severity)},
        {"id", f.id},
        {"message", f.message},
    };
    return line.dump(-1, ' ', true);
}

}  // namespace check
