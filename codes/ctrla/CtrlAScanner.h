// Scanner of Ctrl-A attribute codes: byte 01 and one character. Offsets
// count bytes from 0 in the line.
#pragma once

#include <string_view>

#include "codes/Token.h"

namespace codes {

constexpr char ctrlA = '\x01';

class CtrlAScanner final : public LineScanner {
public:
    bool next(Token& token) override;
};

}  // namespace codes
