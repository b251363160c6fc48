// The colour state a stream of colour changes works on: the current PC
// attribute byte (background * 16 + foreground, background 8..15 blinking)
// and the one a save change remembered. Applying a change is a pure
// function, so the interpreter, the check and every writer agree on what a
// change does whatever dialect it was written in.
#pragma once

#include <cstdint>

#include "codes/Token.h"

namespace codes {

constexpr std::uint8_t defaultAttribute = 0x07;  // light grey on black

struct ColourState {
    std::uint8_t attribute = defaultAttribute;
    std::uint8_t saved = defaultAttribute;
    bool operator==(const ColourState&) const = default;
};

ColourState applyColour(ColourState state, ColourChange change);

}  // namespace codes
