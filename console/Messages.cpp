// The key wait, the message line, timed waits, tones, row blanking and the
// message colours. Rows and columns count from 1.
#include "console/Messages.h"

#include <chrono>
#include <cstdint>

#include "console/Keyboard.h"
#include "console/Video.h"
#include "platform/host/Host.h"
#include "platform/host/LetterCase.h"

ConsoleState console;

namespace {
using namespace std::chrono_literals;
constexpr auto tenth = std::chrono::nanoseconds(100ms);

// The tenth-second value changes half-way through each tenth of the clock,
// since it is rounded; the next change after `now` is at that boundary.
std::chrono::nanoseconds nextTenthChange(std::chrono::nanoseconds now) {
    auto phase = (now + tenth / 2) % tenth;
    return now + (tenth - phase);
}

int rowLimitFromDetection() {
    ScreenInfo info;
    detectVideo(info);
    console.adapterFlags = info.adapterFlags;
    return info.rows;
}
}  // namespace

namespace {
// Whether the key read ends the wait, as waitKey takes it.
bool takeKey(const std::string& key) {
    console.lastKey = key;
    if (key[0] == 27) {
        console.escPressed = true;
        return true;
    }
    if (console.acceptedKeys.empty()) return true;
    console.lastKey[0] = upperCaseLetter(console.lastKey[0]);
    if (console.acceptedKeys.find(console.lastKey[0]) == std::string::npos) return false;
    console.acceptedKeys.clear();
    return true;
}
}  // namespace

void waitKey() {
    for (;;) {
        pc::showCursor(true);
        flushKeys();
        std::string key(1, ' ');
        int scanCode = 0;
        readKey(key, scanCode);
        if (takeKey(key)) break;
    }
    pc::showCursor(false);
}

bool waitKeyFor(int seconds) {
    pc::showCursor(true);
    flushKeys();
    if (!pc::keyWaiting()) host().keyboard->timedWaitBegins();
    bool answered = false;
    for (int steps = seconds * 10; steps > 0 && !answered; --steps) {
        pc::present();
        auto now = pc::monotonic();
        pc::sleepFor(nextTenthChange(now) - now);
        std::string key = pollKey();
        answered = !key.empty() && takeKey(key);
    }
    if (!answered) console.lastKey.clear();
    pc::showCursor(false);
    return answered;
}

void showMessage() {
    if (console.messageText.size() > 76) console.messageText.resize(76);
    int column = 40 - static_cast<int>(console.messageText.size()) / 2;
    pc::moveTo(pc::screen().cursorRow(), column);
    pc::print(console.messageText);
}

void timedWait(int seconds) {
    int steps = seconds * 10;
    while (steps > 0) {
        pc::present();
        auto now = pc::monotonic();
        pc::sleepFor(nextTenthChange(now) - now);
        --steps;
        if (!pollKey().empty()) steps = 0;
    }
}

void playTone(int hertz) { pc::tone(hertz, std::chrono::milliseconds(110)); }

void clearRows(int firstRow, int lastRow) {
    if (console.screenRowLimit == 0) console.screenRowLimit = rowLimitFromDetection();
    if (console.screenRowLimit < lastRow) lastRow = console.screenRowLimit;
    static const std::string blanks(77, ' ');
    for (int row = firstRow; row <= lastRow; ++row) {
        pc::moveTo(row, 2);
        pc::print(blanks);
    }
}

void setUiColours(int& foreground, int& background) {
    console.screenRowLimit = rowLimitFromDetection();
    // (A Hercules-type card would also pin it to 24; no terminal is one.)
    if (console.screenRowLimit < 2) console.screenRowLimit = 24;
    if (!(console.adapterFlags & colourAdapterBit)) {
        foreground = foreground < 8 ? 7 : foreground < 16 ? 15 : 31;
        if (background < 7) {
            background = 0;
        } else {
            background = 7;
            foreground = 0;
        }
    } else {
        switch (foreground) {
            case 31: foreground = 30; break;  // blinking bright white -> blinking yellow
            case 15: foreground = 14; break;  // bright white -> yellow
            case 7: foreground = 11; break;   // white -> light cyan
            default: break;
        }
        if (background == 0) background = 1;  // black -> blue
    }
    pc::setColour(foreground, background);
}
