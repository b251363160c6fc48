// Text that looks like a code of the viewer's own dialect but is shown as
// written: wrong letter case, one letter off, bad colour digits, unknown
// words, and the host BBS's codes that the viewer does not simulate.
#include <string>

#include "check/Quote.h"
#include "check/Rules.h"
#include "codes/WildcatLiterals.h"

namespace check {

namespace {
std::string upperCased(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}
}  // namespace

void checkLiteral(const LineCheck& line, const codes::Token& literal, std::size_t& readUntil) {
    if (literal.offset < readUntil) return;
    if (std::size_t length = checkForeignAt(line, literal.offset)) {
        readUntil = literal.offset + length;
        return;
    }
    codes::LiteralReading reading = codes::readLiteral(line.fetched, literal);
    if (reading.kind == codes::LiteralKind::plain) return;
    // The closing "@" belongs to this code, not to one after it.
    readUntil = literal.offset + reading.length;
    std::string code = quoted(line.fetched.substr(literal.offset, reading.length));
    std::string_view bytes = line.fetched.substr(literal.offset, reading.length);
    Span span = line.shown(literal.offset, reading.length);
    using codes::LiteralKind;
    switch (reading.kind) {
        case LiteralKind::hostCode:
            line.findings.add(span, "host-code",
                                         code + " is valid on the BBS, not simulated here (shown as written)");
            break;
        case LiteralKind::wrongCase: {
            // Mended only where upper case alone makes the code the viewer reads.
            std::optional<std::string> mend;
            if (reading.suggestion == upperCased(bytes)) mend = std::string(reading.suggestion);
            line.findings.add(span, "code-case",
                              code + " is shown as written: codes are upper case; did you mean " +
                                  std::string(reading.suggestion) + "?",
                              std::move(mend));
            break;
        }
        case LiteralKind::misspelt:
            line.findings.add(span, "code-spelling", code + " is shown as written; did you mean " + std::string(reading.suggestion) + "?");
            break;
        case LiteralKind::colourDigits:
            line.findings.add(
                span, "colour-digits",
                code + " is shown as written: colour digits are 0-9 and A-F" +
                    (reading.upperCaseFixes ? " in upper case; did you mean " + upperCased(code) + "?" : std::string()),
                reading.upperCaseFixes ? std::optional<std::string>(upperCased(bytes)) : std::nullopt);
            break;
        case LiteralKind::unknownWord:
            line.findings.add(span, "unknown-code", code + " is not a code and is shown as written");
            break;
        case LiteralKind::plain:
            break;
    }
}

}  // namespace check
