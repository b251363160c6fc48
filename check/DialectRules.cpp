// Codes of other BBS dialects in a display file of this one, where the
// viewer shows them as written, each named by its dialect.
#include <string>

#include "check/ByteSearch.h"
#include "check/Quote.h"
#include "check/Rules.h"
#include "codes/DialectTable.h"
#include "codes/ForeignCodes.h"

namespace check {

void reportForeign(const LineCheck& line, std::size_t at, const codes::ForeignCode& code) {
    const codes::DialectRow& row = codes::dialectRow(code.dialect);
    line.findings.add(line.shown(at, code.length), row.codeRule, quoted(line.fetched.substr(at, code.length)) + std::string(row.codeWhat));
}

std::size_t checkForeignAt(const LineCheck& line, std::size_t at) {
    std::optional<codes::ForeignCode> code = codes::foreignCodeAt(line.fetched, at);
    if (!code) return 0;
    reportForeign(line, at, *code);
    return code->length;
}

namespace {
// The bytes that begin another dialect's code in shown text: "@" never
// stands in a text token, and left out it lets most lines of a file in
// this program's own codes pass without a look.
constexpr auto textLeads = [] {
    constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (char c : codes::codeLeads.bytes) n += c != '@';
        return n;
    }();
    struct Leads {
        char bytes[count];
    } leads{};
    std::size_t at = 0;
    for (char c : codes::codeLeads.bytes)
        if (c != '@') leads.bytes[at++] = c;
    return leads;
}();
constexpr const auto& starts = textLeads.bytes;
}  // namespace

std::size_t nextForeignLead(std::string_view text, std::size_t from) { return findAny(text, from, starts); }

void checkForeignInText(const LineCheck& line, const codes::Token& text) {
    std::string_view run = line.fetched.substr(0, text.offset + text.length);
    for (std::size_t at = findAny(run, text.offset, starts); at < run.size(); at = findAny(run, at + 1, starts)) {
        std::size_t length = checkForeignAt(line, at);
        if (length > 1) at += length - 1;
    }
}

}  // namespace check
