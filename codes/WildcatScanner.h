// The scanner of the viewer's own @-codes: the bytes of one display-file line
// (offsets from 0) turned into tokens. At each "@" the kinds are tried in
// order: a control code, a variable code (only with substitution on), the
// four-character colour code @BF@ (upper-case hex digits), else a literal
// "@". Each "@" is looked at once, so a line scans in time linear in its
// length; nothing is allocated and nothing is kept beyond the position.
#pragma once

#include <cstddef>
#include <string_view>

#include "codes/ControlCodes.h"
#include "codes/Token.h"

namespace codes {

class WildcatScanner final : public LineScanner {
public:
    explicit WildcatScanner(bool substitution = true) : substitution_(substitution) {}
    void reset(std::string_view line) override {
        line_ = line;
        at_ = 0;
    }
    bool next(Token& token) override;

private:
    Token codeAt(std::size_t at) const;
    std::string_view line_;
    std::size_t at_ = 0;
    bool substitution_;
};

// The row of the variable table whose code begins `text` (which begins with
// "@"), or -1. `closing` is the position in `text` of the next "@" after the
// first, or npos.
int matchVariable(std::string_view text, std::size_t closing);
// The control code whose text begins `text`, or nullptr; `closing` as above.
const ControlRow* matchControl(std::string_view text, std::size_t closing);

// The value of an upper-case hex digit, or -1.
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace codes
