// The presenter for a real terminal: shows the text screen through the
// frame diff, in one write per presentation, and sounds the bell and tones.
#pragma once

#include <optional>
#include <string>

#include "platform/terminal/FrameDiff.h"
#include "platform/host/Host.h"

class TerminalPresenter : public Presenter {
public:
    TerminalPresenter(int outputFd, TerminalCapabilities caps, TerminalSize size, Clock& clock);

    // Throws Interrupted when an interrupt is pending.
    void present(const TextScreen& screen) override;
    void bell() override;
    void tone(int hertz, std::chrono::milliseconds length) override;

    // Draws without looking at interrupts (the session's last presentation).
    void draw(const TextScreen& screen);
    // The terminal has a new size: the next presentation repaints everything.
    void resized(TerminalSize size);
    // Gives the terminal back: no scrolling region, plain colours, cursor
    // visible at the given position, then optionally a line end.
    void giveBack(int row, int column, bool lineEndAfter);

    const TerminalCapabilities& capabilities() const { return caps_; }
    TerminalSize size() const { return size_; }
    // Bytes written since construction.
    std::uint64_t bytesWritten() const { return written_; }

private:
    void send(const std::string& bytes);

    int fd_;
    TerminalCapabilities caps_;
    TerminalSize size_;
    Clock& clock_;
    std::optional<ShownFrame> shown_;
    std::uint64_t written_ = 0;
};

// The size of the terminal on fd, if it is one that knows its size.
std::optional<TerminalSize> terminalSizeOf(int fd);
