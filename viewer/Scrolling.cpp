// The step after each line: presentation, the speed delay, the key poll.
#include "viewer/Scrolling.h"

#include <chrono>

#include "console/Keyboard.h"
#include "platform/host/LetterCase.h"
#include "viewer/ViewerSession.h"

// The digit's character distance from '9' scales the delay: '9' gives 0, '1' gives 8 * 3000 =
// 24000 units, which is 240 ms a line.
int speedDelay(char digit) { return ('9' - digit) * 3000; }

bool lineShown(ViewerSession& session, bool& nonstopMode, bool& stopRequested) {
    pc::present(session.host);
    if (session.scrolling.lineDelay > 0)
        pc::sleepFor(session.host, std::chrono::nanoseconds(session.scrolling.lineDelay * delayUnitNanoseconds));
    std::string polled = pollKey(session.host);
    // Returns before lastKey is assigned, so a wake leaves the last key and both flags untouched.
    if (isWakeKey(polled)) return true;
    session.console.lastKey = std::move(polled);
    if (session.console.lastKey.empty()) return false;
    char key = upperCaseLetter(session.console.lastKey[0]);
    if (key == 'N') nonstopMode = true;
    if (key == 'S') stopRequested = true;
    // This line's delay is already spent, so a new speed first slows or hurries the next line.
    if (key >= '1' && key <= '9') session.scrolling.lineDelay = speedDelay(key);
    return false;
}
