// Each kind of colour change applied to a few attributes, bits that must be
// kept included.
#include <gtest/gtest.h>

#include "codes/ColourState.h"

using codes::ColourChange;
using codes::ColourState;
using Op = ColourChange::Op;

TEST(ColourState, EachChangeSetsOnlyItsBits) {
    struct Case {
        std::uint8_t before;
        ColourChange change;
        std::uint8_t after;
    };
    const Case cases[] = {
        {0x07, {Op::attribute, 0x9E}, 0x9E},
        {0x9E, {Op::foreground, 0x03}, 0x93},         // blinking blue background kept
        {0x9E, {Op::background, 0x02}, 0x2E},         // blink off with the background
        {0x1F, {Op::background, 0x0C}, 0xCF},         // background 12: red, blinking
        {0x0F, {Op::foregroundColour, 0x04}, 0x0C},   // bright bit kept: light red
        {0x9F, {Op::backgroundColour, 0x02}, 0xAF},   // blink bit kept
        {0x17, {Op::bright, 0}, 0x1F},
        {0x1F, {Op::bright, 0}, 0x1F},
        {0x17, {Op::blink, 0}, 0x97},
    };
    for (const Case& c : cases) {
        ColourState state{c.before, 0x07};
        EXPECT_EQ(codes::applyColour(state, c.change).attribute, c.after)
            << std::hex << int(c.before) << " op " << int(c.change.op) << " value " << int(c.change.value);
    }
}

TEST(ColourState, RestoreGivesTheSavedAttributeBack) {
    ColourState state;
    state = codes::applyColour(state, {Op::attribute, 0x1E});
    state = codes::applyColour(state, {Op::save, 0});
    state = codes::applyColour(state, {Op::attribute, 0x4F});
    EXPECT_EQ(state.attribute, 0x4F);
    state = codes::applyColour(state, {Op::restore, 0});
    EXPECT_EQ(state.attribute, 0x1E);
    // Restoring without a save gives light grey on black.
    EXPECT_EQ(codes::applyColour(ColourState{0x4F, 0x07}, {Op::restore, 0}).attribute, 0x07);
}
