// Pipe codes of one line. A "|" that begins no code is text; "|" and two
// digits above 31 is shaped like a code but means nothing: a literal.
#include "codes/pipe/PipeScanner.h"

#include "codes/ScanHelpers.h"

namespace codes {

namespace {
using Op = ColourChange::Op;

// The code at `at` (a "|"), or a token of length 0 when none begins there.
Token codeAt(std::string_view line, std::size_t at) {
    if (at + 2 >= line.size()) return makeToken(TokenKind::text, at, 0);
    char a = line[at + 1];
    char b = line[at + 2];
    if (isDecimal(a) && isDecimal(b)) {
        int n = (a - '0') * 10 + (b - '0');
        if (n <= 15) return colourToken(at, 3, Op::foreground, n);
        if (n <= 31) return colourToken(at, 3, Op::background, n - 16);
        return makeToken(TokenKind::literal, at, 3);
    }
    std::string_view code = line.substr(at + 1, 2);
    if (code == "CL") return controlToken(at, 3, Control::clearScreen);
    if (code == "PA") return controlToken(at, 3, Control::pause);
    if (code == "CR") return controlToken(at, 3, Control::newLine);
    return makeToken(TokenKind::text, at, 0);
}
}  // namespace

bool PipeScanner::next(Token& token) {
    if (at_ >= line_.size()) return false;
    if (line_[at_] == '|') {
        token = codeAt(line_, at_);
        if (token.length > 0) {
            at_ += token.length;
            return true;
        }
    }
    // Text runs up to the next "|" that begins a code; a "|" that begins
    // none is part of the run.
    std::size_t end = at_ + 1;
    for (;;) {
        end += textUntil(line_, end, '|');
        if (end >= line_.size() || codeAt(line_, end).length > 0) break;
        ++end;
    }
    token = makeToken(TokenKind::text, at_, end - at_);
    at_ = end;
    return true;
}

}  // namespace codes
