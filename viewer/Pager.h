// The pager: one loaded display file shown page by page in the text window
// (rows 1 to rows - 1) under the status bar on the bottom row, with its
// prompts and the keys that act at each.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/Messages.h"
#include "viewer/Interpreter.h"

// Why the pager waits for a key, for a session that records its waits.
enum class WaitReason : std::uint8_t {
    none,         // not at a prompt of the pager
    startPrompt,  // "Strike any key to begin"
    pagePause,    // the pause prompt after a full window
    pauseCode,    // the pause prompt of a pause code in the file
    enterCode,    // the Enter prompt of an Enter code in the file
    endOfFile,    // the END OF FILE prompt
};

struct PagerState {
    int currentLine = 1;                 // number of the line being shown
    int pageStart = 1;                   // the first line of the page being shown
    int pageLineCount = 0;               // lines shown since the page began or the last prompt
    bool nonstopMode = false;            // no automatic pauses for the rest of the file
    bool stopRequested = false;          // end the file after the current line
    bool previousPageRequested = false;  // restart the page at currentLine
    bool quitRequested = false;          // end the program after the current line; never cleared
    WaitReason waitingFor = WaitReason::none;  // the prompt now waiting for a key
};


// The bottom-row bars, 80 columns each, in black on white.
constexpr std::string_view statusBar =
    " [C]ontinue   [S]top   [N]onstop   [P]revious page  [1-9] = Speed   [Q] = Quit  ";
constexpr std::string_view lastFileBar =
    " * * * * * * * * * END OF FILE - [P]revious page or e[X]it * * * * * * * * * *  ";
constexpr std::string_view nextFileBar =
    " * * * * * * * * END OF FILE - [P]revious page or [N]ext file * * * * * * * * * ";
// The status bar while backgrounds 8-F show bright instead of blinking.
constexpr std::string_view iceStatusBar =
    " [C]ontinue  [S]top  [N]onstop  [P]revious page  [1-9] = Speed  [Q] = Quit  iCE ";
static_assert(statusBar.size() == 80 && lastFileBar.size() == 80 && nextFileBar.size() == 80 &&
              iceStatusBar.size() == 80);

constexpr std::string_view startPrompt = " Strike any key to begin -- or [ESC] to cancel ";

struct ViewerSession;

// How the pager left a file.
enum class PagerEnd {
    fileLeft,     // the user went on (the next file, stop, quit: see quitRequested)
    woken,        // the keyboard's watched source ended a wait (the file was saved)
    fetchFailed,  // the line store refused a line (errors.resultCode): the caller reports it
};

// Introduces the current file, waits at its start prompt and shows it.
PagerEnd showFile(ViewerSession& session);
// Shows the current file from line `firstLine` on, without introducing it
// (a file shown again after it was saved); returns when the file is left.
PagerEnd showFileFrom(ViewerSession& session, int firstLine);
// Each prompt gives the key it took, or none when a wait was woken.
TakenKey pausePrompt(ViewerSession& session, WaitReason reason = WaitReason::pagePause);
// The pause prompt of a pause code that goes on by itself after 10 seconds.
TakenKey timedPausePrompt(ViewerSession& session);
TakenKey enterPrompt(ViewerSession& session);
TakenKey endOfFilePrompt(ViewerSession& session);
// Moves currentLine back one page from `nextLine`, the line that would have
// been shown next, and asks for the page to be restarted there.
void previousPage(ViewerSession& session, int nextLine);
// What the interpreter asks of the pager while it shows a line: the prompts,
// and the host's bell and clock.
class PagerLineHost final : public LineHost {
public:
    explicit PagerLineHost(ViewerSession& session) : session_(session) {}
    bool prompt(codes::Control which) override;
    void bell() override;
    LocalDateTime localNow() override;
    // A prompt's wait was woken: the line was cut short there.
    bool woken() const { return woken_; }

private:
    ViewerSession& session_;
    bool woken_ = false;
};
