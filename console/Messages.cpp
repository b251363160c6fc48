// The key wait, the message line, timed waits, tones, row blanking and the
// message colours. Rows and columns count from 1.
#include "console/Messages.h"

#include <chrono>
#include <cstdint>

#include "console/Keyboard.h"
#include "console/Video.h"
#include "platform/host/Host.h"
#include "platform/host/LetterCase.h"

namespace {
using namespace std::chrono_literals;
constexpr auto tenth = std::chrono::nanoseconds(100ms);

// The tenth-second value changes half-way through each tenth of the clock,
// since it is rounded; the next change after `now` is at that boundary.
std::chrono::nanoseconds nextTenthChange(std::chrono::nanoseconds now) {
    auto phase = (now + tenth / 2) % tenth;
    return now + (tenth - phase);
}

int rowLimitFromDetection(ConsoleSession& session) {
    ScreenInfo info;
    detectVideo(session.host, info);
    session.console.adapterFlags = info.adapterFlags;
    return info.rows;
}
}  // namespace

namespace {
// Whether the key read ends the wait, as waitKey takes it.
// A key without a character is NUL, its scan code following it in `key`
// (a polled key) or given as `scanCode` (a read one).
bool takeKey(ConsoleSession& session, const std::string& key, int scanCode = 0) {
    session.console.lastKey = key;
    if (key[0] == 27) {
        session.console.escPressed = true;
        return true;
    }
    if (session.console.acceptedKeys.empty()) return true;
    const std::string& aliases = session.console.scanAliases;
    char scan = key.size() > 1 ? key[1] : static_cast<char>(scanCode);
    for (std::size_t i = 0; key[0] == '\0' && i + 1 < aliases.size(); i += 2)
        if (aliases[i] == scan) session.console.lastKey = std::string(1, aliases[i + 1]);
    session.console.lastKey[0] = upperCaseLetter(session.console.lastKey[0]);
    if (session.console.acceptedKeys.find(session.console.lastKey[0]) == std::string::npos) return false;
    session.console.acceptedKeys.clear();
    session.console.scanAliases.clear();
    return true;
}
}  // namespace

TakenKey waitKey(ConsoleSession& session) {
    TakenKey taken;
    for (;;) {
        pc::showCursor(session.host, true);
        flushKeys(session.host);
        std::string key(1, ' ');
        int scanCode = 0;
        readKey(session.host, key, scanCode);
        if (key[0] == '\0' && scanCode == wakeKey.scan) {
            taken.woken = true;
            break;
        }
        if (takeKey(session, key, scanCode)) {
            taken.key = session.console.lastKey;
            break;
        }
    }
    pc::showCursor(session.host, false);
    return taken;
}

TakenKey waitKeyFor(ConsoleSession& session, int seconds) {
    pc::showCursor(session.host, true);
    flushKeys(session.host);
    if (!pc::keyWaiting(session.host)) session.host.keyboard->timedWaitBegins();
    TakenKey taken;
    bool answered = false;
    for (int steps = seconds * 10; steps > 0 && !answered && !taken.woken; --steps) {
        pc::present(session.host);
        auto now = pc::monotonic(session.host);
        pc::sleepFor(session.host, nextTenthChange(now) - now);
        std::string key = pollKey(session.host);
        taken.woken = isWakeKey(key);
        answered = !key.empty() && !taken.woken && takeKey(session, key);
    }
    if (answered) taken.key = session.console.lastKey;
    if (!answered && !taken.woken) session.console.lastKey.clear();
    pc::showCursor(session.host, false);
    return taken;
}

void showMessage(ConsoleSession& session) {
    if (session.console.messageText.size() > 76) session.console.messageText.resize(76);
    int column = 40 - static_cast<int>(session.console.messageText.size()) / 2;
    pc::moveTo(session.host, pc::screen(session.host).cursorRow(), column);
    pc::print(session.host, session.console.messageText);
}

void timedWait(ConsoleSession& session, int seconds) {
    int steps = seconds * 10;
    while (steps > 0) {
        pc::present(session.host);
        auto now = pc::monotonic(session.host);
        pc::sleepFor(session.host, nextTenthChange(now) - now);
        --steps;
        if (!pollKey(session.host).empty()) steps = 0;
    }
}

void playTone(ConsoleSession& session, int hertz) { pc::tone(session.host, hertz, std::chrono::milliseconds(110)); }

void clearRows(ConsoleSession& session, int firstRow, int lastRow) {
    if (session.console.screenRowLimit == 0) session.console.screenRowLimit = rowLimitFromDetection(session);
    if (session.console.screenRowLimit < lastRow) lastRow = session.console.screenRowLimit;
    const std::string blanks(77, ' ');
    for (int row = firstRow; row <= lastRow; ++row) {
        pc::moveTo(session.host, row, 2);
        pc::print(session.host, blanks);
    }
}

void setUiColours(ConsoleSession& session, int& foreground, int& background) {
    session.console.screenRowLimit = rowLimitFromDetection(session);
    // (A Hercules-type card would also pin it to 24; no terminal is one.)
    if (session.console.screenRowLimit < 2) session.console.screenRowLimit = 24;
    if (!(session.console.adapterFlags & colourAdapterBit)) {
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
    pc::setColour(session.host, foreground, background);
}
