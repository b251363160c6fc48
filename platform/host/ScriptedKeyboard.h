// A keyboard that answers from a script, on a stepping clock.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/host/Host.h"
#include "platform/host/SteppingClock.h"

// Thrown when the program waits for a key that the script does not have.
struct ScriptEnded {};

// Keys arrive two ways: `press` keys are given to a blocking read when the
// program waits (the user answers a prompt); `pressAt` keys become waiting
// once the clock reaches their time (typed while text scrolls or during a
// timed wait), and a blocking read with only those left moves the clock on.
// A blocking read with no key left gets `otherwise`, or ends the script.
// A watched source is checked at each blocking read; when no answer is
// left, the clock moves on to the times the source is due (a few at most)
// and it is checked again, as a user who waits lets it.
class ScriptedKeyboard : public Keyboard {
public:
    explicit ScriptedKeyboard(SteppingClock& clock) : clock_(clock) {}
    void press(Key key) { answers_.push_back(key); }
    void press(const std::string& characters);
    void pressAt(std::chrono::nanoseconds at, Key key) { timed_.push_back({at, key}); }
    std::optional<Key> otherwise;
    // Called when the program waits for a key with none waiting, before
    // the key is taken, and when a wait with a time limit begins (it takes
    // no answer: only typed keys end it early).
    std::function<void()> onWait;
    bool keyWaiting() override;
    Key takeKey() override;
    void timedWaitBegins() override {
        if (onWait) onWait();
    }
    int keysTaken() const { return taken_; }

private:
    struct Timed {
        std::chrono::nanoseconds at;
        Key key;
    };
    // True when the watched source ends the wait.
    bool checkSource();

    SteppingClock& clock_;
    std::deque<Key> answers_;
    std::deque<Timed> timed_;
    int taken_ = 0;
};

// Named keys for scripts.
constexpr Key enterKey{13, 28};
constexpr Key escKey{27, 1};
constexpr Key upArrowKey{0, 72};
constexpr Key f1Key{0, 59};
inline Key charKey(char c) { return Key{static_cast<std::uint8_t>(c), 0}; }
