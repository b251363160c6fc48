// The screen in use needs a terminal at least as large as itself. When the
// terminal is made smaller than that after the start, no prompt or status
// bar could be seen: the terminal's last row says so instead, and the
// program waits until the terminal is large enough again (or an interrupt
// ends it). Wraps the terminal presenter; rows and columns count from 1.
#pragma once

#include "platform/host/Host.h"
#include "platform/terminal/TerminalPresenter.h"

class FittingPresenter : public Presenter {
public:
    FittingPresenter(TerminalPresenter& inner, int outputFd) : inner_(inner), fd_(outputFd) {}

    // Each waits first while the terminal is too small for the screen.
    void present(const TextScreen& screen) override;
    void flush(const TextScreen& screen) override;
    void setBrightBackgrounds(bool on) override { inner_.setBrightBackgrounds(on); }
    bool brightBackgrounds() const override { return inner_.brightBackgrounds(); }
    void showArt(ArtFrames* frames) override { inner_.showArt(frames); }
    bool showsArt() const override { return true; }
    void bell() override { inner_.bell(); }
    void tone(int hertz, std::chrono::milliseconds length) override { inner_.tone(hertz, length); }

    // The wait alone: returns at once when the terminal fits the screen,
    // otherwise after it has grown. Throws Interrupted on an interrupt.
    void waitUntilFits(const TextScreen& screen);

private:
    TerminalPresenter& inner_;
    int fd_;
};

// The notice on the last row of a terminal too small for `rows` rows, no
// wider than the terminal's columns.
std::string tooSmallNotice(int rows, int terminalColumns);
