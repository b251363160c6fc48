// The keyboard on the terminal's input: bytes read without blocking and
// decoded into PC keys. An ESC with nothing after it becomes the Esc key
// once the terminal has been quiet for escapeWait.
#pragma once

#include <functional>

#include "platform/host/Host.h"
#include "platform/terminal/InputSignal.h"
#include "platform/terminal/KeyDecoder.h"

class TerminalKeyboard : public Keyboard {
public:
    static constexpr std::chrono::milliseconds escapeWait{40};

    TerminalKeyboard(int inputFd, Clock& clock);

    // Both throw Interrupted when an interrupt is pending or the terminal
    // has gone away.
    bool keyWaiting() override;
    Key takeKey() override;
    // Reads what the terminal has sent and forgets all of it, an ESC that
    // is still waiting for its quiet time included.
    void discardWaiting() override;

    // Run while takeKey waits and the terminal is resized (to repaint).
    void onResize(std::function<void()> repaint) { repaint_ = std::move(repaint); }
    // With a notice of input, keyWaiting reads the terminal only after
    // input has arrived; without one it looks every time.
    void useInputSignal(InputSignal* notice) { notice_ = notice; }

private:
    // Reads what is there; waits up to timeoutMs (-1: no limit) for input.
    // True when bytes were read.
    bool readInput(int timeoutMs);
    void expireEscape();

    int fd_;
    Clock& clock_;
    KeyDecoder decoder_;
    std::optional<Key> ahead_;
    std::chrono::nanoseconds pendingSince_{0};
    std::function<void()> repaint_;
    InputSignal* notice_ = nullptr;
};
