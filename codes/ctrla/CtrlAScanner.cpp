// Ctrl-A codes of one line. Letters count in either case; background digits
// are in ANSI order and become PC colours here. A Ctrl-A before any other
// character (or at the end of the line) is a literal: kept and reported.
#include "codes/ctrla/CtrlAScanner.h"

#include <cstring>

#include "codes/ScanHelpers.h"

namespace codes {

namespace {
using Op = ColourChange::Op;

Token codeAt(std::string_view line, std::size_t at) {
    if (at + 1 >= line.size()) return makeToken(TokenKind::literal, at, 1);
    char c = line[at + 1];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    static constexpr char ansiLetters[] = "KRGYBMCW";
    if (const char* hit = c != 0 ? std::strchr(ansiLetters, c) : nullptr)
        return colourToken(at, 2, Op::foregroundColour, pcColourOfAnsi(static_cast<int>(hit - ansiLetters)));
    if (c >= '0' && c <= '7') return colourToken(at, 2, Op::backgroundColour, pcColourOfAnsi(c - '0'));
    switch (c) {
        case 'H': return colourToken(at, 2, Op::bright, 0);
        case 'I': return colourToken(at, 2, Op::blink, 0);
        case 'N': return colourToken(at, 2, Op::attribute, 0x07);
        case 'L': return controlToken(at, 2, Control::clearScreen);
        case 'P': return controlToken(at, 2, Control::pause);
        default: return makeToken(TokenKind::literal, at, 2);
    }
}
}  // namespace

bool CtrlAScanner::next(Token& token) {
    if (at_ >= line_.size()) return false;
    if (line_[at_] == ctrlA) {
        token = codeAt(line_, at_);
    } else {
        token = makeToken(TokenKind::text, at_, textUntil(line_, at_, ctrlA));
    }
    at_ += token.length;
    return true;
}

}  // namespace codes
