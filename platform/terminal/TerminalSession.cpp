// The terminal session: termios, signal handlers, the host, and the way back.
#include "platform/terminal/TerminalSession.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "screen/Cp437.h"
#include "platform/host/Interrupts.h"
#include "platform/host/RunTime.h"
#include "platform/host/SystemClock.h"
#include "platform/terminal/InputSignal.h"
#include "platform/terminal/ScreenFit.h"
#include "platform/terminal/TerminalKeyboard.h"
#include "platform/terminal/TerminalPresenter.h"
#include "text/SafeText.h"

namespace {

constexpr int minimumRows = 24;

constexpr std::array<int, 6> handledSignals = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP};

extern "C" void onSignal(int signalNumber) {
    if (signalNumber == SIGWINCH) {
        noteResize();
    } else if (signalNumber == SIGTSTP) {
        noteSuspend();
    } else {
        noteInterrupt(signalNumber);
    }
}

// Everything the session changes, and puts back in its destructor.
class TerminalSetup {
public:
    explicit TerminalSetup(const termios& saved) : saved_(saved) {
        openWakePipe();
        raw_ = saved;
        raw_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw_.c_iflag &= ~static_cast<tcflag_t>(IXON);
        raw_.c_cc[VMIN] = 0;
        raw_.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &raw_);
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: waits must see the signal
        for (std::size_t i = 0; i < handledSignals.size(); ++i) {
            ::sigaction(handledSignals[i], &action, &oldActions_[i]);
        }
    }
    ~TerminalSetup() {
        // Drains (never drops) what was written, so the last screen is
        // complete; after an interrupt the terminal may have stopped reading,
        // and the modes are put back without waiting for it.
        ::tcsetattr(STDIN_FILENO, interruptPending() ? TCSANOW : TCSADRAIN, &saved_);
        for (std::size_t i = 0; i < handledSignals.size(); ++i) {
            ::sigaction(handledSignals[i], &oldActions_[i], nullptr);
        }
        clearInterrupt();
        takeResize();
        closeWakePipe();
    }
    TerminalSetup(const TerminalSetup&) = delete;
    TerminalSetup& operator=(const TerminalSetup&) = delete;

    // Ctrl-Z: the terminal as the shell wants it while the program is
    // stopped, and the program's modes again once it is continued.
    void stopUntilContinued() {
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
        struct sigaction ours {};
        ::sigaction(SIGTSTP, nullptr, &ours);
        ::signal(SIGTSTP, SIG_DFL);
        ::raise(SIGTSTP);
        ::sigaction(SIGTSTP, &ours, nullptr);
        ::tcsetattr(STDIN_FILENO, TCSADRAIN, &raw_);
    }

private:
    termios saved_;
    termios raw_;
    std::array<struct sigaction, handledSignals.size()> oldActions_{};
};

bool restOfRowBlank(const TextScreen& screen, int row, int column) {
    for (int c = column; c <= screenColumns; ++c) {
        if (!cp437IsBlank(screen.cell(row, c).ch)) return false;
    }
    return true;
}

// The last presentation and the way back: the prompt goes on a fresh line
// below the last text the terminal shows, the cursor's own row when that
// is one; when the bottom row holds text, a line end makes a fresh one.
void giveBack(TerminalPresenter& presenter, const TextScreen& screen, bool interrupted) {
    presenter.draw(screen);
    TerminalSize size = presenter.size();
    int shownRows = std::min(screen.rows(), size.rows);
    if (interrupted) {
        presenter.giveBack(shownRows, 1, true);
        return;
    }
    int lastText = 0;
    for (int row = 1; row <= shownRows; ++row)
        if (!restOfRowBlank(screen, row, 1)) lastText = row;
    int row = screen.cursorRow();
    if (row > lastText && row <= shownRows) {
        presenter.giveBack(row, 1, false);
    } else if (lastText < shownRows) {
        presenter.giveBack(lastText + 1, 1, false);
    } else {
        presenter.giveBack(shownRows, 1, true);
    }
}

struct Suspension {
    TerminalPresenter* presenter = nullptr;
    TerminalSetup* setup = nullptr;
    const TextScreen* screen = nullptr;
};
Suspension suspension;

// Leaves the last screen readable with the prompt below it, stops, and on
// continuing repaints everything (the terminal may have changed meanwhile).
void suspendProgram() {
    if (!suspension.presenter || !suspension.setup) return;
    suspension.presenter->draw(*suspension.screen);
    suspension.presenter->giveBack(suspension.presenter->size().rows, 1, true);
    suspension.setup->stopUntilContinued();
    noteResize();
}

}  // namespace

int runInTerminal(const std::function<void(Host&)>& program, const FrameOptions& frames) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fputs("tintshow: standard input and output must be a terminal\n", stderr);
        return 0;
    }
    TerminalCapabilities caps = capabilitiesFromEnvironment();
    if (!caps.movesCursor) {
        const char* term = std::getenv("TERM");
        std::fprintf(stderr, "tintshow: this terminal (TERM=%s) cannot move its cursor; the viewer needs one that can\n",
                     safeText(term != nullptr ? term : "").c_str());
        return 0;
    }
    std::optional<TerminalSize> size = terminalSizeOf(STDOUT_FILENO);
    if (!size || size->columns < screenColumns || size->rows < minimumRows) {
        int c = size ? size->columns : 0, r = size ? size->rows : 0;
        std::fprintf(stderr,
                     "tintshow needs a terminal of at least 80 columns and 24 rows; this one has %d×%d\n", c,
                     r);
        return 0;
    }
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) {
        std::fputs("tintshow: standard input and output must be a terminal\n", stderr);
        return 0;
    }

    SystemClock clock;
    TerminalOutput output(STDOUT_FILENO);
    TerminalPresenter presenter(output.fd(), caps, *size, clock, frames);
    TerminalKeyboard keyboard(STDIN_FILENO, clock);
    TerminalSetup setup(saved);
    InputSignal inputSignal(STDIN_FILENO);
    keyboard.useInputSignal(&inputSignal);
    FittingPresenter fitting(presenter, STDOUT_FILENO);
    Host host(size->rows, &fitting, &keyboard, &clock);
    host.columns = size->columns;
    host.showsColour = caps.colours != ColourDepth::none;
    keyboard.onResize([&presenter, &fitting, &host] {
        fitting.waitUntilFits(host.screen);
        presenter.draw(host.screen);
    });
    suspension = Suspension{&presenter, &setup, &host.screen};
    setSuspendHandler(suspendProgram);
    struct SuspensionEnd {
        ~SuspensionEnd() {
            setSuspendHandler(nullptr);
            suspension = Suspension{};
        }
    } suspensionEnd;

    try {
        program(host);
        giveBack(presenter, host.screen, false);
    } catch (const ProgramEnd&) {
        giveBack(presenter, host.screen, false);
    } catch (const Interrupted&) {
        giveBack(presenter, host.screen, true);
        return interruptedStatus;
    } catch (...) {
        giveBack(presenter, host.screen, true);
        throw;
    }
    return 0;
}
