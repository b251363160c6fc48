// Scanner of PCBoard codes: "@X" and two hex digits (an attribute byte; 00
// saves and FF restores), the macros and variables of PcboardTable.h.
// Other "@WORD@" forms are literals: shown as written, and reported.
// Offsets count bytes from 0 in the line.
#pragma once

#include <array>
#include <string_view>

#include "codes/Token.h"
#include "codes/pcboard/PcboardTable.h"

namespace codes {

class PcboardScanner final : public LineScanner {
public:
    PcboardScanner();
    bool next(Token& token) override;

private:
    Token codeAt(std::size_t at) const;

    // The row of each entry of pcboardVariables, -1 when it has none.
    std::array<int, std::size(pcboardVariables)> rows_{};
};

}  // namespace codes
