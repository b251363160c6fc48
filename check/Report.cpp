// Writing one finding in either form. JSON strings escape everything
// outside printable ASCII, so neither form carries a raw control byte.
#include "check/Report.h"

#include <nlohmann/json.hpp>

namespace check {

std::string textLine(const Finding& f) {
    std::string line;
    std::string_view severity = severityName(f.severity);
    line.reserve(f.file.size() + severity.size() + f.id.size() + f.message.size() + 32);
    line.append(f.file).append(":").append(std::to_string(f.line)).append(":").append(std::to_string(f.column));
    line.append(": ").append(severity).append(": ").append(f.id).append(": ").append(f.message);
    return line;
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
