// Scanner of pipe colour codes: "|" and two decimal digits (00-15
// foreground, 16-23 background, 24-31 blinking background) and the codes
// |CL, |PA and |CR. Offsets count bytes from 0 in the line.
#pragma once

#include <string_view>

#include "codes/Token.h"

namespace codes {

class PipeScanner final : public LineScanner {
public:
    bool next(Token& token) override;
};

}  // namespace codes
