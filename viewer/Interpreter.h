// The display-code interpreter: one display-file line rendered at the cursor,
// its @-codes acted on, then the speed delay and the one keyboard poll.
// Screen positions are rows and columns from 1.
#pragma once

#include <string>

// A display-file colour: foreground 0..31 (16..31 blinking), background 0..7.
struct TextColour {
    int foreground = 7;
    int background = 0;
    bool operator==(const TextColour&) const = default;
};

struct InterpreterState {
    std::string pendingText;     // the not yet rendered rest of the current line
    TextColour textColour;       // the colour set by the last valid colour code
    int lineDelay = 0;           // delay units spent after each line; 0 is speed 9
    std::string hexDigits;       // "0123456789ABCDEF", set at start-up
};

extern InterpreterState interpreter;

// One delay unit, in nanoseconds of waiting.
constexpr long long delayUnitNanoseconds = 10'000;

// Renders one line as fetchLine gives it; never writes the line end after it.
void renderLine(const std::string& line);
// Acts on the code at the front of `pendingText` (which begins with "@") and
// removes what it consumed.
void dispatchCode();
// The delay for a speed key "1".."9": (9 - d) * 3000 units.
int speedDelay(char digit);
