// The presenter for a real terminal: shows the text screen through the
// frame diff, in one write per frame, and sounds the bell and tones.
// Frames are paced: a new screen state is sent at most once a frame
// interval, and at once when the program is about to wait or end. When the
// terminal cannot take output (a write would block), frames are skipped,
// never queued; the next one is the difference from what it last received.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/terminal/FrameDiff.h"
#include "platform/host/Host.h"

class TerminalPresenter : public Presenter {
public:
    static constexpr std::chrono::nanoseconds frameInterval{16'666'667};

    // outputFd may be non-blocking: then a frame that the terminal cannot
    // take at once is finished before the next one is made.
    TerminalPresenter(int outputFd, TerminalCapabilities caps, TerminalSize size, Clock& clock,
                      FrameOptions options = {});

    // Both throw Interrupted when an interrupt is pending. present sends a
    // frame only when one is due and the terminal can take it.
    void present(const TextScreen& screen) override;
    void flush(const TextScreen& screen) override;
    // Changing how bit 7 shows repaints the whole screen at the next frame.
    void setBrightBackgrounds(bool on) override;
    bool brightBackgrounds() const override { return options_.brightBackgrounds; }
    void showArt(ArtFrames* frames) override;
    bool showsArt() const override { return true; }
    void bell() override;
    void tone(int hertz, std::chrono::milliseconds length) override;

    // Draws at once without looking at interrupts (the session's last presentation).
    void draw(const TextScreen& screen);
    // The terminal has a new size: the next presentation repaints everything.
    void resized(TerminalSize size);
    // Gives the terminal back: no scrolling region, plain colours, cursor
    // visible at the given position, then optionally a line end.
    void giveBack(int row, int column, bool lineEndAfter);

    const TerminalCapabilities& capabilities() const { return caps_; }
    const FrameOptions& options() const { return options_; }
    TerminalSize size() const { return size_; }
    // Bytes written and frames sent since construction.
    std::uint64_t bytesWritten() const { return written_; }
    std::uint64_t framesSent() const { return frames_; }

    // How long an interrupt waits for a terminal that has stopped reading
    // before what is left to write is dropped and the program ends.
    static constexpr std::chrono::seconds interruptGrace{1};

private:
    // Sends the difference between the shown frame and screen; waits for
    // the terminal when `wait`, otherwise keeps what it did not take.
    void sendFrame(const TextScreen& screen, bool wait);
    // Writes out_ from its unsent part; false when the terminal would block
    // and `wait` is false.
    bool writeOut(bool wait);
    // Waits until the terminal can take output; false once an interrupt
    // has waited interruptGrace in all for a terminal that does not read.
    bool waitForTerminal();
    void send(const std::string& bytes);
    bool terminalCanTakeOutput() const;

    int fd_;
    TerminalCapabilities caps_;
    TerminalSize size_;
    Clock& clock_;
    FrameOptions options_;
    std::optional<ShownFrame> shown_;
    ArtFrames* art_ = nullptr;  // shown in place of the text screen
    bool artSent_ = false;
    std::string out_;          // the frame being written
    std::size_t outDone_ = 0;  // bytes of out_ the terminal has taken
    std::optional<std::chrono::nanoseconds> lastTry_;
    std::optional<std::chrono::nanoseconds> interruptedAt_;  // first wait after an interrupt
    std::uint64_t written_ = 0;
    std::uint64_t frames_ = 0;
};

// The terminal behind fd on an open description of its own, non-blocking,
// so that a presenter can tell when the terminal cannot take more while the
// shell's description keeps its flags. fd itself when there is none.
class TerminalOutput {
public:
    explicit TerminalOutput(int fd);
    ~TerminalOutput();
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;
    int fd() const { return own_ >= 0 ? own_ : fd_; }

private:
    int fd_;
    int own_ = -1;
};

// The size of the terminal on fd, if it is one that knows its size.
std::optional<TerminalSize> terminalSizeOf(int fd);
