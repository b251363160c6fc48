// The codes of a pcboard, pipe or Ctrl-A file as that dialect's scanner
// reads them (offsets in the fetched line, from 0): its own codes shown as
// written, and codes of other dialects in its text, where a caller of that
// BBS sees them as written too.
#include <string>

#include "check/ByteSearch.h"
#include "check/Quote.h"
#include "check/Rules.h"
#include "codes/DialectTable.h"

namespace check {

void ForeignLook::literal(const LineCheck& line, const codes::Token& literal) {
    // A pcboard @WORD@ it does not know may be one of ours, such as @1F@.
    if (at(line, literal.offset) > 0) return;
    std::string message = quoted(literal.bytes(line.fetched)) + std::string(codes::dialectRow(dialect_).notItsCode);
    line.findings.add(line.shown(literal.offset, literal.length), "unknown-code", std::move(message));
}

namespace {
// The bytes that begin a code of some dialect; "@" begins this program's
// own codes too.
constexpr const auto& starts = codes::codeLeads.bytes;
}  // namespace

void ForeignLook::inText(const LineCheck& line, const codes::Token& text) {
    std::string_view run = line.fetched.substr(0, text.offset + text.length);
    for (std::size_t k = findAny(run, text.offset, starts); k < run.size(); k = findAny(run, k + 1, starts)) {
        std::size_t length = at(line, k);
        if (length > 1) k += length - 1;
    }
}

std::size_t ForeignLook::at(const LineCheck& line, std::size_t at) {
    std::optional<codes::ForeignCode> code = codes::foreignCodeAt(line.fetched, at);
    // The file's own codes were read by its scanner; what of them stands in
    // text begins none.
    if (code && code->dialect != dialect_) {
        reportForeign(line, at, *code);
        return code->length;
    }
    if (line.fetched[at] != '@') return 0;
    // Read as this program's own code would be, up to the line's end.
    ours_.reset(line.fetched.substr(at));
    codes::Token token;
    if (!ours_.next(token) || token.kind == codes::TokenKind::text || token.kind == codes::TokenKind::literal) return 0;
    line.findings.add(line.shown(at, token.length), "wildcat-code", quoted(token.bytes(line.fetched.substr(at))) + " is one of this program's own codes; a " +
                                     std::string(codes::dialectName(dialect_)) + " file shows it as written");
    return token.length;
}

}  // namespace check
