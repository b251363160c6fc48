// The display-code interpreter. Text goes to the screen model unchanged, so a
// control byte in a display file is shown as its CP437 glyph and never reaches
// the terminal as a command.
#include "viewer/Interpreter.h"

#include <chrono>
#include <string_view>

#include "console/Keyboard.h"
#include "console/Messages.h"
#include "platform/host/Host.h"
#include "platform/host/LetterCase.h"
#include "viewer/Driver.h"
#include "viewer/Pager.h"
#include "viewer/Variables.h"

InterpreterState interpreter;

namespace {
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Position of `c` in hexDigits counted from 0, or -1.
int hexValue(char c) {
    std::size_t at = interpreter.hexDigits.find(c);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

void spendLineDelay() {
    if (interpreter.lineDelay > 0)
        pc::sleepFor(std::chrono::nanoseconds(interpreter.lineDelay * delayUnitNanoseconds));
}

// The keys that act while text scrolls; every other key is swallowed here.
void pollScrollingKeys() {
    console.lastKey = pollKey();
    if (console.lastKey.empty()) return;
    char key = upperCaseLetter(console.lastKey[0]);
    if (key == 'N') pager.nonstopMode = true;
    if (key == 'S') pager.stopRequested = true;
    if (key >= '1' && key <= '9') interpreter.lineDelay = speedDelay(key);
}

// Colour code or literal "@" at the front of pendingText; returns the count consumed.
std::size_t colourOrLiteral() {
    const std::string& text = interpreter.pendingText;
    std::size_t next = text.find('@', 1);
    if (next == std::string::npos) {
        pc::print(text);
        return text.size();
    }
    if (next == 3) {
        int b = hexValue(text[1]);
        int f = hexValue(text[2]);
        if (b < 0 || f < 0) {
            pc::print(std::string_view(text).substr(0, 4));
        } else {
            interpreter.textColour = TextColour{f + (b > 7 ? 16 : 0), b % 8};
            pc::setColour(interpreter.textColour.foreground, interpreter.textColour.background);
        }
        return 4;
    }
    pc::print(std::string_view(text).substr(0, next));
    return next;
}
}  // namespace

int speedDelay(char digit) { return ('9' - digit) * 3000; }

void dispatchCode() {
    std::string_view text = interpreter.pendingText;
    std::size_t consumed = 0;
    if (startsWith(text, "@CLS@")) {
        pc::setColour(7, 0);
        pc::clearTextWindow();
        consumed = 5;
    } else if (startsWith(text, "@PAUSE@")) {
        pausePrompt();
        consumed = 7;
    } else if (startsWith(text, "@ENTER@")) {
        enterPrompt();
        consumed = 7;
    } else if (startsWith(text, "@NOPAUSE@")) {
        consumed = 9;
    } else if (startsWith(text, "@NOSTOP@")) {
        consumed = 8;
    } else {
        if (driver.substitutionOn) consumed = static_cast<std::size_t>(lookupVariable(interpreter.pendingText));
        if (consumed == 0) consumed = colourOrLiteral();
    }
    if (interpreter.pendingText.size() <= consumed) {
        interpreter.pendingText.clear();
    } else {
        interpreter.pendingText.erase(0, consumed);
    }
}

void renderLine(const std::string& line) {
    interpreter.pendingText = line;
    while (!interpreter.pendingText.empty()) {
        std::size_t at = interpreter.pendingText.find('@');
        if (at == std::string::npos) {
            pc::print(interpreter.pendingText);
            interpreter.pendingText.clear();
            break;
        }
        if (at > 0) {
            pc::print(std::string_view(interpreter.pendingText).substr(0, at));
            interpreter.pendingText.erase(0, at);
        }
        dispatchCode();
    }
    pc::present();
    spendLineDelay();
    pollScrollingKeys();
}
