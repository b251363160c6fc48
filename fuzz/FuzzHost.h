// A host for the fuzz targets: the screen model with no terminal, a clock
// that moves only when the program waits, and a keyboard that never leaves a
// wait unanswered. Rows and columns count from 1.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/host/Host.h"

namespace fuzzing {

class StillClock : public Clock {
public:
    std::chrono::nanoseconds now{std::chrono::hours(10)};
    std::chrono::nanoseconds monotonic() override { return now; }
    LocalDateTime localNow() override { return {1995, 2, 3, 9, 5, 33}; }
    void sleepFor(std::chrono::nanoseconds length) override { now += length; }
};

// `typed` keys are waiting (typed ahead while text scrolls); `answers` go to
// a wait once nothing is waiting; with both used up every wait gets Enter,
// which every prompt accepts.
class AnsweringKeyboard : public Keyboard {
public:
    std::deque<Key> typed;
    std::deque<Key> answers;
    bool keyWaiting() override { return !typed.empty(); }
    Key takeKey() override {
        std::deque<Key>& from = !typed.empty() ? typed : answers;
        if (from.empty()) return Key{13, 28};
        Key key = from.front();
        from.pop_front();
        return key;
    }
};

class SilentPresenter : public Presenter {
public:
    void present(const TextScreen&) override {}
    void bell() override {}
    void tone(int, std::chrono::milliseconds) override {}
};

struct FuzzHost {
    StillClock clock;
    AnsweringKeyboard keyboard;
    SilentPresenter presenter;
    Host host;
    explicit FuzzHost(int rows = 25) : host(rows, &presenter, &keyboard, &clock) {}
};

// A key from one input byte: 0 stands for an arrow key, which has no character.
inline Key keyFromByte(unsigned char byte) { return byte == 0 ? Key{0, 72} : Key{byte, 0}; }

// A broken property is a finding: name the line of the check, then abort so
// that libFuzzer keeps the input.
inline void require(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (condition) return;
    std::fprintf(stderr, "broken property at %s:%d\n", file, line);
    std::abort();
}

}  // namespace fuzzing
