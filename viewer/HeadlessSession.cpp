// The headless session: host wiring and the record of waits.
#include "viewer/HeadlessSession.h"

#include <memory>

#include "platform/host/RecordingPresenter.h"
#include "platform/host/RunTime.h"
#include "platform/host/ScriptedKeyboard.h"
#include "platform/host/SteppingClock.h"
#include "viewer/ViewerSession.h"

HeadlessRun runHeadless(const std::function<void(ViewerSession&)>& program, const HeadlessScript& script,
                        const WaitObserver& observer) {
    SteppingClock clock;
    // Starting from zero makes the final clock.now the time the run took.
    clock.now = std::chrono::nanoseconds{0};
    clock.local = script.localTime;
    ScriptedKeyboard keyboard(clock);
    for (Key key : script.answers) keyboard.press(key);
    for (auto [at, key] : script.typed) keyboard.pressAt(at, key);
    keyboard.otherwise = script.otherwise;
    RecordingPresenter presenter;
    Host host(script.rows, &presenter, &keyboard, &clock);
    host.showsColour = script.colour;
    // The session is large (the line store's tables): never on a thread's stack.
    auto session = std::make_unique<ViewerSession>(host, script.dialects);
    HeadlessRun run;
    // Set only once the session and `run` exist, because the callback uses both by reference. Each
    // wait takes its own copy of the screen, so later output does not alter earlier records.
    keyboard.onWait = [&] {
        WaitedScreen wait{session->pager.waitingFor, session->currentFile, session->pager.currentLine, host.screen};
        if (observer) {
            observer(wait);
        } else {
            run.waits.push_back(std::move(wait));
        }
    };
    // ProgramEnd is an ordinary end and needs no mark; running out of answers is noted in
    // scriptEnded. Other exceptions pass on to the caller, and no result is returned for them.
    try {
        program(*session);
    } catch (const ProgramEnd&) {
    } catch (const ScriptEnded&) {
        run.scriptEnded = true;
    }
    run.last = host.screen;
    run.clock = clock.now;
    run.bells = presenter.bells;
    return run;
}
