// A presenter with no terminal: it counts what it is asked to do and keeps
// the screen it was last given, for a session without a terminal.
#pragma once

#include <chrono>
#include <vector>

#include "platform/host/Host.h"

class RecordingPresenter : public Presenter {
public:
    int presents = 0;
    int flushes = 0;  // shows the program asked for before a wait
    int bells = 0;
    std::vector<int> tones;  // pitches in hertz, in order
    void present(const TextScreen& screen) override {
        ++presents;
        last_ = &screen;
    }
    void flush(const TextScreen& screen) override {
        ++flushes;
        last_ = &screen;
    }
    void setBrightBackgrounds(bool on) override { bright_ = on; }
    bool brightBackgrounds() const override { return bright_; }
    void bell() override { ++bells; }
    void tone(int hertz, std::chrono::milliseconds) override { tones.push_back(hertz); }
    // The screen of the last present or flush, or nullptr before the first.
    const TextScreen* lastPresented() const { return last_; }

private:
    const TextScreen* last_ = nullptr;
    bool bright_ = false;
};
