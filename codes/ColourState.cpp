// Colour changes applied to a colour state; attribute bytes as in
// ColourState.h.
#include "codes/ColourState.h"

namespace codes {

namespace {
std::uint8_t byte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }
}  // namespace

// The state comes in by value, so the caller's copy is untouched until it takes the result.
ColourState applyColour(ColourState state, ColourChange change) {
    const int a = state.attribute;
    const int v = change.value;
    using Op = ColourChange::Op;
    switch (change.op) {
        case Op::attribute: state.attribute = change.value; break;
        case Op::foreground: state.attribute = byte((a & 0xF0) | (v & 0x0F)); break;
        case Op::background: state.attribute = byte((a & 0x0F) | ((v & 0x0F) << 4)); break;
        // The mask F8 keeps the bright bit, which the foreground case replaces: on 1F, value 4
        // gives 1C here but 14 there. The mask 8F below keeps the blink bit in the same way.
        case Op::foregroundColour: state.attribute = byte((a & 0xF8) | (v & 0x07)); break;
        case Op::backgroundColour: state.attribute = byte((a & 0x8F) | ((v & 0x07) << 4)); break;
        case Op::bright: state.attribute = byte(a | 0x08); break;
        case Op::blink: state.attribute = byte(a | 0x80); break;
        case Op::save: state.saved = state.attribute; break;
        // The saved byte stays, so a second restore gives it again. Without an earlier save it is
        // the default 07.
        case Op::restore: state.attribute = state.saved; break;
    }
    return state;
}

}  // namespace codes
