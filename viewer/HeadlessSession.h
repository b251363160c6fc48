// A session without a terminal: the same driver, loader, pager and
// interpreter as in the terminal, on the screen model alone, with keys from
// a script, a clock that steps instead of sleeping and a presenter that
// records. Each time the program waits for a key, the screen it shows then
// is handed out with the reason for the wait. Rows and columns count from 1.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/Host.h"
#include "viewer/Loader.h"
#include "viewer/Pager.h"

struct ViewerSession;

struct HeadlessScript {
    int rows = 25;
    bool colour = true;
    LocalDateTime localTime{1995, 2, 3, 9, 5, 33};  // what the time and date codes show
    // Given in turn to each wait for a key.
    std::vector<Key> answers;
    // Keys that become waiting once the clock, which starts at 0, reaches
    // their time: typed while lines scroll or during a timed wait.
    std::vector<std::pair<std::chrono::nanoseconds, Key>> typed;
    // The answer to every wait after `answers` are used up; without one,
    // the run ends at the first wait the script cannot answer.
    std::optional<Key> otherwise;
    // The session's reader of other dialects (none: every file is our own).
    DialectReader dialects;
};

// One wait for a key: the screen as the program showed it when it began to
// wait. A prompt that ignores a key waits again, and that is a wait of its own.
// A prompt that goes on by itself (a timed pause) is a wait too, though no
// answer is taken for it.
struct WaitedScreen {
    WaitReason reason = WaitReason::none;  // none: a wait outside the pager's prompts
    std::string file;                      // the file being shown, as the driver names it
    int line = 0;                          // the pager's current line
    TextScreen screen;
};

struct HeadlessRun {
    // Every wait in order, unless an observer took them instead.
    std::vector<WaitedScreen> waits;
    TextScreen last;            // the screen when the run ended
    bool scriptEnded = false;   // ended at a wait the script could not answer
    std::chrono::nanoseconds clock{0};  // the time the run took on its own clock
    int bells = 0;
};

using WaitObserver = std::function<void(const WaitedScreen&)>;

// Runs the program (for example the viewer for one command line) headless,
// in a session of its own, and gives what it showed. With an observer, each
// wait goes to it as it happens and none is kept.
HeadlessRun runHeadless(const std::function<void(ViewerSession&)>& program, const HeadlessScript& script,
                        const WaitObserver& observer = {});
