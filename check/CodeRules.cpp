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
    std::size_t at = line.fileOffset(literal.offset);
    int number = line.line.number;
    using codes::LiteralKind;
    switch (reading.kind) {
        case LiteralKind::hostCode:
            line.findings.addOncePerLine(number, at, Severity::info, "host-code",
                                         code + " is valid on the BBS, not simulated here (shown as written)");
            break;
        case LiteralKind::wrongCase:
            line.findings.addOncePerLine(number, at, Severity::warning, "code-case",
                                         code + " is shown as written: codes are upper case; did you mean " +
                                             std::string(reading.suggestion) + "?");
            break;
        case LiteralKind::misspelt:
            line.findings.addOncePerLine(number, at, Severity::warning, "code-spelling",
                                         code + " is shown as written; did you mean " + std::string(reading.suggestion) + "?");
            break;
        case LiteralKind::colourDigits:
            line.findings.addOncePerLine(
                number, at, Severity::warning, "colour-digits",
                code + " is shown as written: colour digits are 0-9 and A-F" +
                    (reading.upperCaseFixes ? " in upper case; did you mean " + upperCased(code) + "?" : std::string()));
            break;
        case LiteralKind::unknownWord:
            line.findings.addOncePerLine(number, at, Severity::warning, "unknown-code",
                                         code + " is not a code and is shown as written");
            break;
        case LiteralKind::plain:
            break;
    }
}

}  // namespace check
