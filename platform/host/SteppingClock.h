// A clock that moves only when the program waits: a sleep advances it at
// once, so a run with timed waits takes no time on the wall clock.
#pragma once

#include <chrono>

#include "platform/host/Host.h"

class SteppingClock : public Clock {
public:
    std::chrono::nanoseconds now{std::chrono::hours(10)};
    LocalDateTime local{1995, 2, 3, 9, 5, 33};  // what the time and date codes show
    std::chrono::nanoseconds slept{0};          // all the waiting asked for so far
    std::chrono::nanoseconds monotonic() override { return now; }
    LocalDateTime localNow() override { return local; }
    void sleepFor(std::chrono::nanoseconds length) override {
        now += length;
        slept += length;
    }
};
