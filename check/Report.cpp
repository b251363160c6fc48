// Writing findings in each form. JSON strings escape everything outside
// printable ASCII, so no form carries a raw control byte (the file names
// and quoted text in findings are made safe before they get here).
#include "check/Report.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "check/RuleTable.h"

namespace check {

namespace {
using Json = nlohmann::ordered_json;

// Turns findings into text, JSON lines, GitHub annotations or a SARIF log, and prints the rule
// table as text or JSON. The line functions each build the string for one finding and keep
// nothing, and they leave the line feed to the caller. SarifLog works across calls: add() turns
// each finding into a result at once, and document() wraps the results gathered so far together
// with the rule table. The JSON, GitHub and SARIF forms take a finding's end from the same two
// helpers, so they agree on it.
std::string_view githubLevel(Severity severity) {
    switch (severity) {
        case Severity::note: return "notice";
        case Severity::warning: return "warning";
        case Severity::error: return "error";
    }
    return "";
}

// GitHub's workflow commands end a value at a line end, and a property at
// "," or ":"; each is written as its percent form.
std::string escapedForGithub(std::string_view text, bool property) {
    std::string out;
    // One pass over the input, so nothing written here is escaped twice. The percent sign has to
    // be escaped too: a text holding the characters "%0A" goes out as "%250A" and is not read back
    // as a line end.
    for (char c : text) {
        if (c == '%') out += "%25";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else if (property && c == ':') out += "%3A";
        else if (property && c == ',') out += "%2C";
        else out.push_back(c);
    }
    return out;
}

int endColumnOf(const Finding& f) { return f.endLine == 0 ? f.column : f.endColumn; }
int endLineOf(const Finding& f) { return f.endLine == 0 ? f.line : f.endLine; }
}  // namespace

void appendTextLine(std::string& out, const Finding& f) {
    // A run of thousands of findings: the line's length is known before
    // its bytes are copied, and numbers are written without printf.
    char line[16];
    // Sixteen bytes hold any 32-bit number, at most 11 characters with its sign, so the error code
    // of to_chars is not looked at. It writes no terminating zero; the returned end pointer gives
    // the length.
    char column[16];
    char* lineEnd = std::to_chars(line, line + sizeof line, f.line).ptr;
    char* columnEnd = std::to_chars(column, column + sizeof column, f.column).ptr;
    std::string_view severity = severityName(f.severity);
    const std::string_view pieces[] = {f.file, ":", {line, lineEnd}, ":", {column, columnEnd}, ": ", severity, ": ",
                                       f.id, ": ", f.message};
    // `out` may already hold earlier lines, so copying starts at its old end. The finding's text
    // must not lie inside `out`, since the resize below can move the buffer while `pieces` still
    // points at the old one.
    std::size_t at = out.size();
    std::size_t length = 0;
    for (std::string_view piece : pieces) length += piece.size();
    out.resize(at + length);
    for (std::string_view piece : pieces) {
        std::memcpy(out.data() + at, piece.data(), piece.size());
        at += piece.size();
    }
}

std::string textLine(const Finding& f) {
    std::string line;
    appendTextLine(line, f);
    return line;
}

std::string jsonLine(const Finding& f) {
    Json line = {
        {"version", jsonVersion},
        {"file", std::string(f.file.view())},
        {"line", f.line},
        {"column", f.column},
        {"endLine", endLineOf(f)},
        {"endColumn", endColumnOf(f)},
        {"offset", f.offset},
        {"endOffset", f.endOffset},
        {"severity", severityName(f.severity)},
        {"id", f.id},
        {"message", f.message},
    };
    // These two fields are left out unless the start is positive, so a reader of the JSON has to
    // treat them as optional.
    if (f.screenColumn > 0) {
        line["screenColumn"] = f.screenColumn;
        line["screenEndColumn"] = f.screenEndColumn;
    }
    if (f.fix)
        line["fix"] = {{"offset", f.fix->offset}, {"endOffset", f.fix->endOffset}, {"replacement", f.fix->replacement}};
    // An indent of -1 keeps the object on one line. With the replace handler, bytes that are not
    // valid UTF-8 become U+FFFD; the default handler would throw.
    return line.dump(-1, ' ', true, Json::error_handler_t::replace);
}

std::string githubLine(const Finding& f) {
    std::string line = "::";
    line.append(githubLevel(f.severity)).append(" file=").append(escapedForGithub(f.file, true));
    line.append(",line=").append(std::to_string(f.line)).append(",col=").append(std::to_string(f.column));
    line.append(",endLine=").append(std::to_string(endLineOf(f)));
    line.append(",endColumn=").append(std::to_string(endColumnOf(f)));
    // The id is a property like the file name, so its commas and colons are escaped. The message
    // comes after the closing "::" and keeps its own.
    line.append(",title=").append(escapedForGithub(f.id, true)).append("::");
    line.append(escapedForGithub(f.message, false));
    return line;
}

std::string ruleListing(bool json) {
    std::string out;
    for (const Rule& rule : ruleTable()) {
        if (json) {
            Json row = {{"version", jsonVersion},
                        {"id", rule.id},
                        {"severity", severityName(rule.severity)},
                        {"description", rule.description},
                        {"fix", rule.fixable}};
            out += row.dump(-1, ' ', true) + "\n";
        } else {
            std::string id(rule.id);
            // Pads the id to 17 columns, or by one space when it is longer: "blink" gets 12
            // spaces, and a 20-letter id would still be set apart from the severity.
            id.resize(std::max<std::size_t>(id.size() + 1, 17), ' ');
            std::string severity(severityName(rule.severity));
            // Eight columns leave one space after "warning", the longest severity name. A name of
            // more than eight letters would be cut.
            severity.resize(8, ' ');
            out += id + severity + std::string(rule.description) + (rule.fixable ? " [fix]" : "") + "\n";
        }
    }
    return out;
}

std::string uriOf(std::string_view path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : path) {
        // Where char is signed, a byte above 0x7F would be negative and its shifted value would
        // index before `hex`. As unsigned, 0xE9 gives 14 and 9, written "%E9".
        auto byte = static_cast<unsigned char>(c);
        bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                    byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
        if (kept) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 15]);
        }
    }
    return out;
}

// Defined here so that the header needs no JSON library; users of SarifLog see only the pointer.
struct SarifLog::Results {
    Json list = Json::array();
};

SarifLog::SarifLog(std::string_view toolVersion) : results_(std::make_unique<Results>()), toolVersion_(toolVersion) {}
// Has to stand after Results is complete, because the unique_ptr deletes it here.
SarifLog::~SarifLog() = default;

void SarifLog::add(const Finding& f, std::string_view uri) {
    // The row's distance from the start of the table becomes ruleIndex, which is why document()
    // must list the rules in table order.
    const Rule* rule = findRule(f.id);
    Json region = {
        {"startLine", f.line},
        {"startColumn", f.column},
        {"endLine", endLineOf(f)},
        {"endColumn", endColumnOf(f)},
        {"byteOffset", f.offset},
        {"byteLength", f.endOffset - f.offset},
    };
    Json result = {
        {"ruleId", f.id},
        {"ruleIndex", rule ? rule - ruleTable().data() : 0},
        {"level", severityName(f.severity)},
        {"message", {{"text", f.message}}},
        {"locations", Json::array({{{"physicalLocation", {{"artifactLocation", {{"uri", uri}}}, {"region", region}}}}})},
    };
    if (f.fix) {
        Json replacement = {
            {"deletedRegion", {{"byteOffset", f.fix->offset}, {"byteLength", f.fix->endOffset - f.fix->offset}}},
            {"insertedContent", {{"text", f.fix->replacement}}},
        };
        result["fixes"] = Json::array({{
            {"description", {{"text", "replace with " + f.fix->replacement}}},
            {"artifactChanges",
             Json::array({{{"artifactLocation", {{"uri", uri}}}, {"replacements", Json::array({replacement})}}})},
        }});
    }
    results_->list.push_back(std::move(result));
}

std::string SarifLog::document() const {
    Json rules = Json::array();
    for (const Rule& rule : ruleTable())
        rules.push_back({
            {"id", rule.id},
            {"shortDescription", {{"text", rule.description}}},
            {"defaultConfiguration", {{"level", severityName(rule.severity)}}},
        });
    Json log = {
        {"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
        {"version", "2.1.0"},
        {"runs", Json::array({{
                     {"tool", {{"driver", {{"name", "tintshow"}, {"version", toolVersion_}, {"rules", rules}}}}},
                     {"columnKind", "unicodeCodePoints"},
                     {"results", results_->list},
                 }})},
    };
    return log.dump(-1, ' ', true, Json::error_handler_t::replace) + "\n";
}

}  // namespace check
