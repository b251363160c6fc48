// Effects of tokens; the bell is one effect whether a dialect spells it as a
// control or, as this program's codes do, as a variable.
#include "convert/Effects.h"

#include "codes/VariableTable.h"

namespace {
// Both spellings of the bell are stored with this code under Kind::control, so they compare equal
// whichever token they came from.
constexpr std::uint16_t bellCode = 0xFFFF;
}

// Both vectors grow together: the index of the first differing effect also finds its place for the
// warning.
void EffectList::push(Effect effect, codes::Place at) {
    effects_.push_back(effect);
    places_.push_back(at);
}

void EffectList::lineBreak(codes::Place at) { push(Effect{Effect::Kind::lineBreak, 0, 0, 0}, at); }

// A colour token adds no effect of its own; it changes the attribute that later glyphs carry, so
// different colour codes agree when the glyphs look the same. The colour belongs to the caller and
// carries over to the list of the next line.
void EffectList::add(const codes::Token& token, std::string_view bytes, codes::Place at) {
    using codes::TokenKind;
    switch (token.kind) {
        case TokenKind::text:
        case TokenKind::literal:
            // One effect for each byte, each with its own column: three bytes at column 5 get 5, 6
            // and 7.
            for (std::size_t i = 0; i < bytes.size(); ++i)
                push(Effect{Effect::Kind::glyph, static_cast<std::uint8_t>(bytes[i]), colour_.attribute, 0},
                     {at.line, at.column + static_cast<int>(i)});
            return;
        case TokenKind::colour: colour_ = codes::applyColour(colour_, token.colour); return;
        case TokenKind::control:
            // Recorded as the line break that the converter adds between two written lines, so
            // either form matches the other.
            if (token.control == codes::Control::newLine) {
                lineBreak(at);
            } else if (token.control == codes::Control::bell) {
                push(Effect{Effect::Kind::control, 0, 0, bellCode}, at);
            } else {
                push(Effect{Effect::Kind::control, 0, 0, static_cast<std::uint16_t>(token.control)}, at);
            }
            // Glyphs after a clear screen start from the default attribute, whatever colour was
            // set before it.
            if (token.control == codes::Control::clearScreen) colour_.attribute = codes::defaultAttribute;
            return;
        case TokenKind::variable:
            // The range test must come first, as it guards the table lookup; a row outside the
            // table is kept as an ordinary variable.
            if (token.variable < codes::variableRowCount && codes::variableTable[token.variable].output == codes::VariableOutput::bell) {
                push(Effect{Effect::Kind::control, 0, 0, bellCode}, at);
            } else {
                push(Effect{Effect::Kind::variable, 0, 0, token.variable}, at);
            }
            return;
    }
}
