// A host for tests: the screen model with no terminal, a scripted keyboard
// and a clock that moves only when the program waits. Rows and columns count
// from 1.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "platform/host/Host.h"

// Thrown when the program waits for a key that the script does not have.
struct ScriptEnded {};

class FakeClock : public Clock {
public:
    std::chrono::nanoseconds now{std::chrono::hours(10)};
    LocalDateTime local{1995, 2, 3, 9, 5, 33};
    std::chrono::nanoseconds slept{0};
    std::chrono::nanoseconds monotonic() override { return now; }
    LocalDateTime localNow() override { return local; }
    void sleepFor(std::chrono::nanoseconds length) override {
        now += length;
        slept += length;
    }
};

// Keys arrive two ways: `press` keys are given to a blocking read when the
// program waits (the user answers a prompt); `pressAt` keys become waiting
// once the clock reaches their time (typed while text scrolls or during a
// timed wait), and a blocking read with only those left moves the clock on.
class ScriptedKeyboard : public Keyboard {
public:
    explicit ScriptedKeyboard(FakeClock& clock) : clock_(clock) {}
    void press(Key key) { answers_.push_back(key); }
    void press(const std::string& characters);
    void pressAt(std::chrono::nanoseconds at, Key key) { timed_.push_back({at, key}); }
    bool keyWaiting() override;
    Key takeKey() override;
    int keysTaken() const { return taken_; }

private:
    struct Timed {
        std::chrono::nanoseconds at;
        Key key;
    };
    FakeClock& clock_;
    std::deque<Key> answers_;
    std::deque<Timed> timed_;
    int taken_ = 0;
};

class RecordingPresenter : public Presenter {
public:
    int presents = 0;
    int bells = 0;
    std::vector<int> tones;
    void present(const TextScreen&) override { ++presents; }
    void bell() override { ++bells; }
    void tone(int hertz, std::chrono::milliseconds) override { tones.push_back(hertz); }
};

// Installs itself as the host on construction; one per test.
struct FakeHost {
    FakeClock clock;
    ScriptedKeyboard keyboard{clock};
    RecordingPresenter presenter;
    explicit FakeHost(int rows = 25, bool colour = true);
    TextScreen& screen() { return host().screen; }
};

// Named keys for scripts.
constexpr Key enterKey{13, 28};
constexpr Key escKey{27, 1};
constexpr Key upArrowKey{0, 72};
constexpr Key f1Key{0, 59};
inline Key charKey(char c) { return Key{static_cast<std::uint8_t>(c), 0}; }

// The screen as text rows joined by newlines, trailing blanks kept, for
// golden comparisons; and one row's attributes as hex digits.
std::string screenText(const TextScreen& screen);
std::string rowAttributes(const TextScreen& screen, int row);
