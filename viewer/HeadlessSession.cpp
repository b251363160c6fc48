// The headless session: host wiring and the record of waits.
#include "viewer/HeadlessSession.h"

#include "platform/host/RecordingPresenter.h"
#include "platform/host/RunTime.h"
#include "platform/host/ScriptedKeyboard.h"
#include "platform/host/SteppingClock.h"
#include "viewer/Loader.h"

// Wires a stepping clock, a scripted keyboard and a recording presenter into the host, runs the
// program and collects what it showed. The keyboard calls back at each wait, and that callback
// copies the screen for the observer or the record. ProgramEnd is the normal end, and ScriptEnded
// is noted in the result.
HeadlessRun runHeadless(const std::function<void()>& program, const HeadlessScript& script,
                        const WaitObserver& observer) {
    SteppingClock clock;
    clock.now = std::chrono::nanoseconds{0};
    clock.local = script.localTime;
    ScriptedKeyboard keyboard(clock);
    for (Key key : script.answers) keyboard.press(key);
    for (auto [at, key] : script.typed) keyboard.pressAt(at, key);
    keyboard.otherwise = script.otherwise;
    RecordingPresenter presenter;
    HeadlessRun run;
    keyboard.onWait = [&] {
        WaitedScreen wait{pager.waitingFor, currentFile, pager.currentLine, host().screen};
        if (observer) {
            observer(wait);
        } else {
            run.waits.push_back(std::move(wait));
        }
    };
    installHost(script.rows, &presenter, &keyboard, &clock);
    host().showsColour = script.colour;
    try {
        program();
    } catch (const ProgramEnd&) {
    } catch (const ScriptEnded&) {
        run.scriptEnded = true;
    } catch (...) {
        // The host points at objects local to this function, so it must let go of them before the
        // exception leaves.
        installHost(script.rows, nullptr, nullptr, nullptr);
        throw;
    }
    // Copied while the host still has the program's screen; it is emptied below.
    run.last = host().screen;
    run.clock = clock.now;
    run.bells = presenter.bells;
    installHost(script.rows, nullptr, nullptr, nullptr);
    return run;
}
