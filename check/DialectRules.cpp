// Codes of other BBS dialects in a display file of this one, where the
// viewer shows them as written, each named by its dialect.
#include <string>

#include "check/ByteSearch.h"
#include "check/Quote.h"
#include "check/Rules.h"
#include "codes/ForeignCodes.h"

namespace check {

namespace {
struct DialectFinding {
    std::string_view id;
    std::string_view what;  // follows the quoted code
};

DialectFinding describe(codes::Dialect dialect) {
    switch (dialect) {
        case codes::Dialect::pcboard: return {"pcboard-code", " is a PCBoard code; shown here as written"};
        case codes::Dialect::pipe: return {"pipe-code", " is a pipe code (Renegade, Mystic, Telegard); shown here as written"};
        case codes::Dialect::ctrlA: return {"ctrl-a-code", " is a Ctrl-A code (Synchronet); shown here as written"};
        case codes::Dialect::wwiv: return {"wwiv-code", " is a WWIV colour code (Ctrl-C and a digit); shown here as written"};
        case codes::Dialect::ansi: return {"ansi-sequence", " is an ANSI escape sequence; shown here as its glyphs"};
        case codes::Dialect::wildcat: break;  // the file's own
    }
    return {};
}
}  // namespace

void reportForeign(const LineCheck& line, std::size_t at, const codes::ForeignCode& code) {
    DialectFinding finding = describe(code.dialect);
    line.findings.add(line.shown(at, code.length), finding.id, quoted(line.fetched.substr(at, code.length)) + std::string(finding.what));
}

std::size_t checkForeignAt(const LineCheck& line, std::size_t at) {
    std::optional<codes::ForeignCode> code = codes::foreignCodeAt(line.fetched, at);
    if (!code) return 0;
    reportForeign(line, at, *code);
    return code->length;
}

namespace {
// The bytes that begin another dialect's code in shown text ("@" never
// stands in a text token).
constexpr char starts[] = {'|', '\x01', '\x03', '\x1b'};
}  // namespace

bool mayHoldForeignCodes(std::string_view fetched) { return findAny(fetched, 0, starts) < fetched.size(); }

void checkForeignInText(const LineCheck& line, const codes::Token& text) {
    std::string_view run = line.fetched.substr(0, text.offset + text.length);
    for (std::size_t at = findAny(run, text.offset, starts); at < run.size(); at = findAny(run, at + 1, starts)) {
        std::size_t length = checkForeignAt(line, at);
        if (length > 1) at += length - 1;
    }
}

}  // namespace check
