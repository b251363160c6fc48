// The pager and its prompts. Rows and columns count from 1; the bottom row
// holds the status bar and never scrolls.
#include "viewer/Pager.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

#include "console/Messages.h"
#include "platform/host/Host.h"
#include "platform/host/LetterCase.h"
#include "viewer/ArtView.h"
#include "viewer/Driver.h"
#include "viewer/Interpreter.h"
#include "viewer/Loader.h"
#include "viewer/Scrolling.h"
#include "viewer/ViewerSession.h"

namespace {
constexpr char enter = 13;
constexpr char esc = 27;
// Scan codes belong in scanAliases, never in acceptedKeys: read as characters, 80 and 81 would be
// P and Q.
constexpr char scanUp = 72, scanPgUp = 73, scanDown = 80, scanPgDn = 81;

int screenRows(const ViewerSession& session) { return session.driver.viewerScreen.rows; }

// Leaves the cursor on the bottom row and the colour at black on light grey, so a caller sets both
// again before it writes text.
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
    // The first piece is always yellow, so a prompt that opened with a key name would need an
    // empty piece before it.
    bool keyName = false;
    for (std::string_view piece : pieces) {
        pc::setColour(session.host, keyName ? 15 : 14, 0);
        pc::print(session.host, piece);
        keyName = !keyName;
    }
}

// waitingFor holds the reason only while the wait lasts and is none again afterwards, woken or
// not.
TakenKey waitFor(ViewerSession& session, WaitReason reason) {
    session.pager.waitingFor = reason;
    TakenKey taken = waitKey(session);
    session.pager.waitingFor = WaitReason::none;
    return taken;
}

void introduceFile(ViewerSession& session) {
    // From the second file on, the window still holds the file before and is cleared; the first
    // file's heading goes to row 8 of the screen as it stands.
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
    if (session.driver.settings.quick) return;
    session.console.messageText = std::string(startPrompt);
    showMessage(session);
}

void startPage(ViewerSession& session, const TextColour& colour) {
    pc::setColour(session.host, 7, 0);
    pc::clearTextWindow(session.host);
    // The request is used up here. It may have come from endOfFilePrompt, which wrote its own bar
    // over the status bar, so the bar is drawn again; that changes the colour, which is why the
    // text colour is applied only afterwards.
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
PagerEnd showPages(ViewerSession& session, Interpreter& interpreter, const PagerLineHost& lineHost) {
    // Only a request for the previous page brings another round. Going on after a pause stays in
    // the inner loop and scrolls, without clearing the window.
    for (;;) {
        startPage(session, interpreter.textColour);
        bool endOfFile = session.pager.currentLine > session.loader.lineCount;
        while (!endOfFile) {
            std::optional<std::string> line = fetchStoredLine(session, session.pager.currentLine);
            if (!line) return PagerEnd::fetchFailed;
            // Needed before each line, even when it is nullptr: it drops the colours of the line
            // before and starts the glyph count again from 0.
            interpreter.setLineRgb(lineRgbOf(session, session.pager.currentLine));
            interpreter.renderLine(*line);
            // renderLine returns nothing, so a prompt code woken inside the line is known only
            // through the line host.
            if (lineHost.woken()) return PagerEnd::woken;
            if (lineShown(session, session.pager.nonstopMode, session.pager.stopRequested)) return PagerEnd::woken;
            if (!session.pager.nonstopMode) {
                ++session.pager.pageLineCount;
                // With 25 rows the count passes 23 at the 24th line, the last the window holds
                // when none wraps. The prompt comes before the line end, so the page does not
                // scroll away until it is answered.
                if (session.pager.pageLineCount > screenRows(session) - 2 && pausePrompt(session).woken)
                    return PagerEnd::woken;
            }
            pc::lineEnd(session.host);
            if (session.pager.stopRequested || session.pager.quitRequested) return PagerEnd::fileLeft;
            // previousPage has already set currentLine to the first line of the page wanted;
            // counting on would skip that line.
            if (session.pager.previousPageRequested) break;
            ++session.pager.currentLine;
            endOfFile = session.pager.currentLine > session.loader.lineCount;
        }
        if (!endOfFile) continue;
        if (endOfFilePrompt(session).woken) return PagerEnd::woken;
        if (!session.pager.previousPageRequested) return PagerEnd::fileLeft;
    }
}
// The file's display from `firstLine`, in the colours a file starts with.
PagerEnd showPagesFrom(ViewerSession& session, int firstLine) {
    // Interpreter and host are made anew for each display, so colours start at 7 on 0 and no
    // earlier wake is remembered. Within one display the colour carries over from page to page,
    // also when going back.
    PagerLineHost lineHost(session);
    Interpreter interpreter(pc::screen(session.host), lineHost, session.driver.substitutionOn, session.loader.dialect);
    LinePace pace(session.driver.settings.baud);
    if (pace.paced()) interpreter.setPace(&pace, session.host);
    applyTextColour(session, interpreter.textColour);
    session.pager.currentLine = firstLine;
    return showPages(session, interpreter, lineHost);
}
}  // namespace

PagerEnd showFile(ViewerSession& session) {
    writeBar(session, currentStatusBar(session));
    // The window is set before anything is cleared, so that clearing it
    // never takes the status bar with it.
    pc::setTextWindow(session.host, 1, screenRows(session) - 1);
    introduceFile(session);
    session.console.acceptedKeys.clear();
    PagerEnd end = PagerEnd::fileLeft;
    if (session.driver.settings.quick) {
        end = showPagesFrom(session, 1);  // --quick: no start prompt to answer
    } else if (waitFor(session, WaitReason::startPrompt).woken) {
        end = PagerEnd::woken;
    } else if (session.console.escPressed) {
        session.pager.quitRequested = true;
    } else if (session.loader.art && pc::showsArt(session.host)) {
        // Reached only after the start prompt: with --quick, art is shown as pages like any other
        // file.
        end = showArt(session);
    } else {
        end = showPagesFrom(session, 1);
    }
    // Stop and nonstop hold for one file only. quitRequested is left set for the caller.
    session.pager.stopRequested = false;
    session.pager.nonstopMode = false;
    return end;
}

// Goes straight to the pages: no heading, no start prompt, and art too is shown page by page.
PagerEnd showFileFrom(ViewerSession& session, int firstLine) {
    writeBar(session, statusBar);
    pc::setTextWindow(session.host, 1, screenRows(session) - 1);
    PagerEnd end = showPagesFrom(session, firstLine);
    session.pager.stopRequested = false;
    session.pager.nonstopMode = false;
    return end;
}

namespace {
void writePausePrompt(ViewerSession& session) {
    writePrompt(session, {"[", "C", "]ontinue, [", "N", "]onstop, [", "P", "]rev, [", "S", "]top"});
    // The digits, Q, Enter, Esc and the space are taken as well, though the prompt does not name
    // them.
    session.console.acceptedKeys = std::string(" 123456789CSNQP") + enter + esc;
    // A pager's habits: PgDn and Down go on, PgUp and Up go back a page.
    session.console.scanAliases = {scanPgDn, 'C', scanDown, 'C', scanPgUp, 'P', scanUp, 'P'};
}

// What the key that answered a pause prompt asks for (none when it timed out).
void pauseAnswered(ViewerSession& session, const TakenKey& taken) {
    if (session.console.escPressed) session.pager.quitRequested = true;
    char key = taken.key.empty() ? '\0' : taken.key[0];
    if (key == 'N') session.pager.nonstopMode = true;
    if (key == 'S') session.pager.stopRequested = true;
    if (key == 'Q') session.pager.quitRequested = true;
    // The line at the pause is shown but not yet counted on, so the next line is currentLine + 1.
    if (key == 'P') previousPage(session, session.pager.currentLine + 1);
    if (key >= '1' && key <= '9') session.scrolling.lineDelay = speedDelay(key);
    // Whatever the answer, a full page of lines follows before the next pause, also after a pause
    // code in the middle of a page.
    session.pager.pageLineCount = 0;
}
constexpr int timedPauseSeconds = 10;
}  // namespace

TakenKey pausePrompt(ViewerSession& session, WaitReason reason) {
    writePausePrompt(session);
    TakenKey taken = waitFor(session, reason);
    // A woken wait is no answer: the requests and the page's line count stay as they were.
    if (!taken.woken) pauseAnswered(session, taken);
    return taken;
}

TakenKey timedPausePrompt(ViewerSession& session) {
    writePausePrompt(session);
    // Set by hand because waitFor has no time limit.
    session.pager.waitingFor = WaitReason::pauseCode;
    TakenKey taken = waitKeyFor(session, timedPauseSeconds);
    session.pager.waitingFor = WaitReason::none;
    if (taken.woken) return taken;
    // The pause prompt's keys and aliases must not stay in force for the next wait.
    session.console.acceptedKeys.clear();
    session.console.scanAliases.clear();
    pauseAnswered(session, taken);
    return taken;
}

TakenKey enterPrompt(ViewerSession& session) {
    writePrompt(session, {"Press [", "ENTER", "] to continue?"});
    session.console.acceptedKeys = std::string{enter, esc};
    TakenKey taken = waitFor(session, WaitReason::enterCode);
    if (taken.woken) return taken;
    if (session.console.escPressed) session.pager.quitRequested = true;
    session.pager.pageLineCount = 0;
    return taken;
}

TakenKey endOfFilePrompt(ViewerSession& session) {
    writeBar(session, session.driver.lastFile ? lastFileBar : nextFileBar);
    session.console.acceptedKeys.clear();
    TakenKey taken = waitFor(session, WaitReason::endOfFile);
    if (taken.woken) return taken;
    if (session.console.escPressed) session.pager.quitRequested = true;
    // Here currentLine is already lineCount + 1, the next line itself, so nothing is added. Any
    // key but P or p leaves the file.
    if (!taken.key.empty() && upperCaseLetter(taken.key[0]) == 'P') previousPage(session, session.pager.currentLine);
    return taken;
}

// Only records the request; showPages acts on it. nextLine is the first line not yet shown.
void previousPage(ViewerSession& session, int nextLine) {
    session.pager.previousPageRequested = true;
    session.pager.currentLine = std::max(1, nextLine - 2 * (screenRows(session) - 1));
    session.pager.pageLineCount = 0;
}

bool PagerLineHost::prompt(codes::Control which) {
    TakenKey taken;
    if (which == codes::Control::pause) taken = pausePrompt(session_, WaitReason::pauseCode);
    if (which == codes::Control::timedPause) taken = timedPausePrompt(session_);
    if (which == codes::Control::enter) taken = enterPrompt(session_);
    // Once set it stays set, so showPages still sees the wake after renderLine has returned.
    woken_ = woken_ || taken.woken;
    return !taken.woken;
}

void PagerLineHost::bell() { pc::bell(session_.host); }

LocalDateTime PagerLineHost::localNow() { return pc::localNow(session_.host); }
