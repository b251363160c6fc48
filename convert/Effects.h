// What a line shows, as a list of effects: each glyph with its attribute,
// each control, each variable, each line break. Two spellings of a line in
// two dialects agree when their effects agree; the converter checks every
// line it wrote that way. Places are those of the tokens the effects come from.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "codes/ColourState.h"
#include "codes/Token.h"
#include "codes/Writer.h"

struct Effect {
    enum class Kind : std::uint8_t { glyph, control, variable, lineBreak };
    Kind kind = Kind::glyph;
    std::uint8_t glyph = 0;
    std::uint8_t attribute = 0;
    std::uint16_t code = 0;  // the control or the variable row
    bool operator==(const Effect& o) const {
        return kind == o.kind && glyph == o.glyph && attribute == o.attribute && code == o.code;
    }
};

class EffectList {
public:
    explicit EffectList(codes::ColourState& colour) : colour_(colour) {}
    void add(const codes::Token& token, std::string_view bytes, codes::Place at);
    void lineBreak(codes::Place at);
    void clear() {
        effects_.clear();
        places_.clear();
    }
    const std::vector<Effect>& effects() const { return effects_; }
    const std::vector<codes::Place>& places() const { return places_; }

private:
    void push(Effect effect, codes::Place at);
    codes::ColourState& colour_;
    std::vector<Effect> effects_;
    std::vector<codes::Place> places_;
};
