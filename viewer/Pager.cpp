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
#include "viewer/ViewerSession.h"

namespace {
constexpr char enter = 13;
constexpr char esc = 27;

int screenRows(const ViewerSession& session) { return session.driver.viewerScreen.rows; }

void writeBar(ViewerSession& session, std::string_view bar) {
    pc::moveTo(session.host, screenRows(session), 1);
    pc::setColour(session.host, 0, 7);
    pc::print(session.host, bar);
}

// The status bar names the bright-background mode while it is on.
std::string_view currentStatusBar(const ViewerSession& session) { return pc::brightBackgrounds(session.host) ? iceStatusBar : statusBar; }

void applyTextColour(ViewerSession& session, const TextColour& colour) { pc::setColour(session.host, colour.foreground, colour.background); }

// Prompt pieces alternate: words and brackets in yellow, key names in bright white.
void writePrompt(ViewerSession& session, std::initializer_list<std::string_view> pieces) {
    bool keyName = false;
    for (std::string_view piece : pieces) {
        pc::setColour(session.host, keyName ? 15 : 14, 0);
        pc::print(session.host, piece);
        keyName = !keyName;
    }
}

void waitFor(ViewerSession& session, WaitReason reason) {
    session.pager.waitingFor = reason;
    waitKey(session);
    session.pager.waitingFor = WaitReason::none;
}

void introduceFile(ViewerSession& session) {
    if (session.driver.listIndex > 1) {
        pc::setColour(session.host, 7, 0);
        pc::clearTextWindow(session.host);
        pc::moveTo(session.host, 3, 1);
    } else {
        pc::moveTo(session.host, 8, 1);
    }
    pc::setColour(session.host, 15, 0);
    pc::print(session.host, " Current file: " + session.currentFile);
    pc::lineEnd(session.host);
    pc::lineEnd(session.host);
    session.console.messageText = std::string(startPrompt);
    showMessage(session);
}

void startPage(ViewerSession& session, const TextColour& colour) {
    pc::setColour(session.host, 7, 0);
    pc::clearTextWindow(session.host);
    if (session.pager.previousPageRequested) {
        session.pager.previousPageRequested = false;
        writeBar(session, currentStatusBar(session));
        pc::setColour(session.host, 7, 0);
    }
    applyTextColour(session, colour);
    session.pager.pageStart = session.pager.currentLine;
    session.pager.pageLineCount = 0;
    pc::setTextWindow(session.host, 1, screenRows(session) - 1);
    pc::moveTo(session.host, 1, 1);
}

// The page loop from the current page start; returns when the file is left.
void showPages(ViewerSession& session, Interpreter& interpreter) {
    for (;;) {
        startPage(session, interpreter.textColour);
        bool endOfFile = session.pager.currentLine > session.loader.lineCount;
        while (!endOfFile) {
            interpreter.renderLine(fetchLine(session, session.pager.currentLine));
            lineShown(session, session.pager.nonstopMode, session.pager.stopRequested);
            if (!session.pager.nonstopMode) {
                ++session.pager.pageLineCount;
                if (session.pager.pageLineCount > screenRows(session) - 2) pausePrompt(session);
            }
            pc::lineEnd(session.host);
            if (session.pager.stopRequested || session.pager.quitRequested) return;
            if (session.pager.previousPageRequested) break;
            ++session.pager.currentLine;
            endOfFile = session.pager.currentLine > session.loader.lineCount;
        }
        if (!endOfFile) continue;
        endOfFilePrompt(session);
        if (!session.pager.previousPageRequested) return;
    }
}
// The file's display from `firstLine`, in the colours a file starts with.
void showPagesFrom(ViewerSession& session, int firstLine) {
    PagerLineHost lineHost(session);
    Interpreter interpreter(pc::screen(session.host), lineHost, session.driver.substitutionOn, session.loader.dialect);
    LinePace pace(session.driver.settings.baud);
    if (pace.paced()) interpreter.setPace(&pace, session.host);
    applyTextColour(session, interpreter.textColour);
    session.pager.currentLine = firstLine;
    showPages(session, interpreter);
}
}  // namespace

void showFile(ViewerSession& session) {
    writeBar(session, currentStatusBar(session));
    // The window is set before anything is cleared, so that clearing it
    // never takes the status bar with it.
    pc::setTextWindow(session.host, 1, screenRows(session) - 1);
    introduceFile(session);
    session.console.acceptedKeys.clear();
    waitFor(session, WaitReason::startPrompt);
    if (session.console.escPressed) {
        session.pager.quitRequested = true;
    } else {
        showPagesFrom(session, 1);
    }
    session.pager.stopRequested = false;
    session.pager.nonstopMode = false;
}

void showFileFrom(ViewerSession& session, int firstLine) {
    writeBar(session, statusBar);
    pc::setTextWindow(session.host, 1, screenRows(session) - 1);
    showPagesFrom(session, firstLine);
    session.pager.stopRequested = false;
    session.pager.nonstopMode = false;
}

namespace {
void writePausePrompt(ViewerSession& session) {
    writePrompt(session, {"[", "C", "]ontinue, [", "N", "]onstop, [", "P", "]rev, [", "S", "]top"});
    session.console.acceptedKeys = std::string(" 123456789CSNQP") + enter + esc;
}

// What the key that answered a pause prompt asks for (none when it timed out).
void pauseAnswered(ViewerSession& session) {
    if (session.console.escPressed) session.pager.quitRequested = true;
    char key = session.console.lastKey.empty() ? '\0' : session.console.lastKey[0];
    if (key == 'N') session.pager.nonstopMode = true;
    if (key == 'S') session.pager.stopRequested = true;
    if (key == 'Q') session.pager.quitRequested = true;
    if (key == 'P') previousPage(session, session.pager.currentLine + 1);
    if (key >= '1' && key <= '9') session.scrolling.lineDelay = speedDelay(key);
    session.pager.pageLineCount = 0;
}
constexpr int timedPauseSeconds = 10;
}  // namespace

void pausePrompt(ViewerSession& session, WaitReason reason) {
    writePausePrompt(session);
    waitFor(session, reason);
    pauseAnswered(session);
}

void timedPausePrompt(ViewerSession& session) {
    writePausePrompt(session);
    session.pager.waitingFor = WaitReason::pauseCode;
    waitKeyFor(session, timedPauseSeconds);
    session.pager.waitingFor = WaitReason::none;
    session.console.acceptedKeys.clear();
    pauseAnswered(session);
}

void enterPrompt(ViewerSession& session) {
    writePrompt(session, {"Press [", "ENTER", "] to continue?"});
    session.console.acceptedKeys = std::string{enter, esc};
    waitFor(session, WaitReason::enterCode);
    if (session.console.escPressed) session.pager.quitRequested = true;
    session.pager.pageLineCount = 0;
}

void endOfFilePrompt(ViewerSession& session) {
    writeBar(session, session.driver.lastFile ? lastFileBar : nextFileBar);
    session.console.acceptedKeys.clear();
    waitFor(session, WaitReason::endOfFile);
    if (session.console.escPressed) session.pager.quitRequested = true;
    if (!session.console.lastKey.empty() && upperCaseLetter(session.console.lastKey[0]) == 'P') previousPage(session, session.pager.currentLine);
}

void previousPage(ViewerSession& session, int nextLine) {
    session.pager.previousPageRequested = true;
    session.pager.currentLine = std::max(1, nextLine - 2 * (screenRows(session) - 1));
    session.pager.pageLineCount = 0;
}

void PagerLineHost::prompt(codes::Control which) {
    if (which == codes::Control::pause) pausePrompt(session_, WaitReason::pauseCode);
    if (which == codes::Control::timedPause) timedPausePrompt(session_);
    if (which == codes::Control::enter) enterPrompt(session_);
}

void PagerLineHost::bell() { pc::bell(session_.host); }

LocalDateTime PagerLineHost::localNow() { return pc::localNow(session_.host); }
