// The pager and its prompts. Rows and columns count from 1; the bottom row
// holds the status bar and never scrolls.
#include "viewer/Pager.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "console/Messages.h"
#include "platform/host/Host.h"
#include "platform/host/LetterCase.h"
#include "viewer/Driver.h"
#include "viewer/Interpreter.h"
#include "viewer/Loader.h"
#include "viewer/Scrolling.h"

PagerState pager;

namespace {
constexpr char enter = 13;
constexpr char esc = 27;

int screenRows() { return driver.viewerScreen.rows; }

void writeBar(std::string_view bar) {
    pc::moveTo(screenRows(), 1);
    pc::setColour(0, 7);
    pc::print(bar);
}

// The status bar names the bright-background mode while it is on.
std::string_view currentStatusBar() { return pc::brightBackgrounds() ? iceStatusBar : statusBar; }

void applyTextColour(const TextColour& colour) { pc::setColour(colour.foreground, colour.background); }

// What the codes of a line ask of the pager: its two prompts, and the host's
// bell and clock.
class PagerLineHost final : public LineHost {
public:
    void prompt(codes::Control which) override {
        if (which == codes::Control::pause) pausePrompt(WaitReason::pauseCode);
        if (which == codes::Control::timedPause) timedPausePrompt();
        if (which == codes::Control::enter) enterPrompt();
    }
    void bell() override { pc::bell(); }
    LocalDateTime localNow() override { return pc::localNow(); }
};

// Prompt pieces alternate: words and brackets in yellow, key names in bright white.
void writePrompt(std::initializer_list<std::string_view> pieces) {
    bool keyName = false;
    for (std::string_view piece : pieces) {
        pc::setColour(keyName ? 15 : 14, 0);
        pc::print(piece);
        keyName = !keyName;
    }
}

void waitFor(WaitReason reason) {
    pager.waitingFor = reason;
    waitKey();
    pager.waitingFor = WaitReason::none;
}

void introduceFile() {
    if (driver.listIndex > 1) {
        pc::setColour(7, 0);
        pc::clearTextWindow();
        pc::moveTo(3, 1);
    } else {
        pc::moveTo(8, 1);
    }
    pc::setColour(15, 0);
    pc::print(" Current file: " + currentFile);
    pc::lineEnd();
    pc::lineEnd();
    console.messageText = std::string(startPrompt);
    showMessage();
}

void startPage(const TextColour& colour) {
    pc::setColour(7, 0);
    pc::clearTextWindow();
    if (pager.previousPageRequested) {
        pager.previousPageRequested = false;
        writeBar(currentStatusBar());
        pc::setColour(7, 0);
    }
    applyTextColour(colour);
    pager.pageStart = pager.currentLine;
    pager.pageLineCount = 0;
    pc::setTextWindow(1, screenRows() - 1);
    pc::moveTo(1, 1);
}

// The page loop from the current page start; returns when the file is left.
void showPages(Interpreter& interpreter) {
    for (;;) {
        startPage(interpreter.textColour);
        bool endOfFile = pager.currentLine > loader.lineCount;
        while (!endOfFile) {
            interpreter.renderLine(fetchLine(pager.currentLine));
            lineShown(pager.nonstopMode, pager.stopRequested);
            if (!pager.nonstopMode) {
                ++pager.pageLineCount;
                if (pager.pageLineCount > screenRows() - 2) pausePrompt();
            }
            pc::lineEnd();
            if (pager.stopRequested || pager.quitRequested) return;
            if (pager.previousPageRequested) break;
            ++pager.currentLine;
            endOfFile = pager.currentLine > loader.lineCount;
        }
        if (!endOfFile) continue;
        endOfFilePrompt();
        if (!pager.previousPageRequested) return;
    }
}
// The file's display from `firstLine`, in the colours a file starts with.
void showPagesFrom(int firstLine) {
    Interpreter interpreter(pc::screen(), pagerLineHost(), driver.substitutionOn, loader.dialect);
    LinePace pace(driver.settings.baud);
    if (pace.paced()) interpreter.setPace(&pace);
    applyTextColour(interpreter.textColour);
    pager.currentLine = firstLine;
    showPages(interpreter);
}
}  // namespace

void showFile() {
    writeBar(currentStatusBar());
    // The window is set before anything is cleared, so that clearing it
    // never takes the status bar with it.
    pc::setTextWindow(1, screenRows() - 1);
    introduceFile();
    console.acceptedKeys.clear();
    waitFor(WaitReason::startPrompt);
    if (console.escPressed) {
        pager.quitRequested = true;
    } else {
        showPagesFrom(1);
    }
    pager.stopRequested = false;
    pager.nonstopMode = false;
}

void showFileFrom(int firstLine) {
    writeBar(statusBar);
    pc::setTextWindow(1, screenRows() - 1);
    showPagesFrom(firstLine);
    pager.stopRequested = false;
    pager.nonstopMode = false;
}

namespace {
void writePausePrompt() {
    writePrompt({"[", "C", "]ontinue, [", "N", "]onstop, [", "P", "]rev, [", "S", "]top"});
    console.acceptedKeys = std::string(" 123456789CSNQP") + enter + esc;
}

// What the key that answered a pause prompt asks for (none when it timed out).
void pauseAnswered() {
    if (console.escPressed) pager.quitRequested = true;
    char key = console.lastKey.empty() ? '\0' : console.lastKey[0];
    if (key == 'N') pager.nonstopMode = true;
    if (key == 'S') pager.stopRequested = true;
    if (key == 'Q') pager.quitRequested = true;
    if (key == 'P') previousPage(pager.currentLine + 1);
    if (key >= '1' && key <= '9') scrolling.lineDelay = speedDelay(key);
    pager.pageLineCount = 0;
}
constexpr int timedPauseSeconds = 10;
}  // namespace

void pausePrompt(WaitReason reason) {
    writePausePrompt();
    waitFor(reason);
    pauseAnswered();
}

void timedPausePrompt() {
    writePausePrompt();
    pager.waitingFor = WaitReason::pauseCode;
    waitKeyFor(timedPauseSeconds);
    pager.waitingFor = WaitReason::none;
    console.acceptedKeys.clear();
    pauseAnswered();
}

void enterPrompt() {
    writePrompt({"Press [", "ENTER", "] to continue?"});
    console.acceptedKeys = std::string{enter, esc};
    waitFor(WaitReason::enterCode);
    if (console.escPressed) pager.quitRequested = true;
    pager.pageLineCount = 0;
}

void endOfFilePrompt() {
    writeBar(driver.lastFile ? lastFileBar : nextFileBar);
    console.acceptedKeys.clear();
    waitFor(WaitReason::endOfFile);
    if (console.escPressed) pager.quitRequested = true;
    if (!console.lastKey.empty() && upperCaseLetter(console.lastKey[0]) == 'P') previousPage(pager.currentLine);
}

void previousPage(int nextLine) {
    pager.previousPageRequested = true;
    pager.currentLine = std::max(1, nextLine - 2 * (screenRows() - 1));
    pager.pageLineCount = 0;
}

LineHost& pagerLineHost() {
    static PagerLineHost lineHost;
    return lineHost;
}
