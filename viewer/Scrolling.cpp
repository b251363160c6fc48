// The step after each line: presentation, the speed delay, the key poll.
#include "viewer/Scrolling.h"

#include <chrono>

#include "console/Keyboard.h"
#include "console/Messages.h"
#include "platform/host/Host.h"
#include "platform/host/LetterCase.h"

// The delay here starts at 0 and changes only when a speed digit is polled after a line.
ScrollState scrolling;

// '1' gives 24000 units, 240 ms a line; '9' gives 0.
int speedDelay(char digit) { return ('9' - digit) * 3000; }

void lineShown(bool& nonstopMode, bool& stopRequested) {
    pc::present();
    if (scrolling.lineDelay > 0)
        pc::sleepFor(std::chrono::nanoseconds(scrolling.lineDelay * delayUnitNanoseconds));
    console.lastKey = pollKey();
    // The first character is read next, so an empty key must leave here.
    if (console.lastKey.empty()) return;
    char key = upperCaseLetter(console.lastKey[0]);
    if (key == 'N') nonstopMode = true;
    if (key == 'S') stopRequested = true;
    if (key >= '1' && key <= '9') scrolling.lineDelay = speedDelay(key);
}
