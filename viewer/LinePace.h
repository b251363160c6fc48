// Text at the pace of a modem line: each byte of a display file takes ten
// bit times (a start bit, eight data bits, a stop bit) as the BBS sends it,
// and is shown once it has arrived. Times are the clock's monotonic time;
// bytes of a line count from 1, so byte k has arrived k * 10 / baud seconds
// after the line began.
//
// What the BBS sends for a code, counted in the pace:
//   text and code-shaped text shown as written: its bytes;
//   a sample value: its bytes (a value that ends the screen row adds CR LF,
//     the bell one BEL byte);
//   a colour: the escape sequence an ANSI caller gets for it, see colourBytes;
//   clearing the screen: ESC [ 2 J, 4 bytes;
//   the codes that only tell the BBS something: nothing;
//   the end of each line: CR LF, 2 bytes.
// The pager's prompts are the viewer's own and come at once; after a prompt
// the line goes on from the moment its key was taken.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/host/Host.h"

constexpr int slowestBaud = 300;
constexpr int fastestBaud = 115200;
constexpr int lineEndBytes = 2;
constexpr int clearScreenBytes = 4;

// When byte `byteNumber` (from 1) has arrived, counted from the start, to
// the nanosecond above.
constexpr std::chrono::nanoseconds byteArrival(int baud, std::int64_t byteNumber) {
    return std::chrono::nanoseconds((byteNumber * 10'000'000'000LL + baud - 1) / baud);
}

// The length of the escape sequence a colour is sent as: ESC [ 0, then ";1"
// for a bright foreground and ";5" for blink, then ";3f;4b" and "m".
int colourBytes(std::uint8_t attribute);

class LinePace {
public:
    explicit LinePace(int baud = 0) : baud_(baud) {}
    // Zero baud: no pace, text is shown at once.
    bool paced() const { return baud_ > 0; }
    int baud() const { return baud_; }

    // The next byte is the first of a line, going out from `now`.
    void start(std::chrono::nanoseconds now) {
        start_ = now;
        sent_ = 0;
    }
    // Counts bytes as sent: text once it is shown, and bytes that show
    // nothing (a colour's escape sequence, the line end).
    void count(std::int64_t bytes) { sent_ += bytes; }
    // Of the next `wanted` bytes, how many have arrived by `now`.
    std::size_t arrivedBy(std::chrono::nanoseconds now, std::size_t wanted) const;
    // When the next byte will have arrived.
    std::chrono::nanoseconds nextArrival() const { return start_ + byteArrival(baud_, sent_ + 1); }
    // When every byte counted so far will have arrived.
    std::chrono::nanoseconds allArrived() const { return start_ + byteArrival(baud_, sent_); }

private:
    int baud_;
    std::chrono::nanoseconds start_{0};
    std::int64_t sent_ = 0;
};

// Each wait for a byte shows the screen as it is. Up to 2400 bits a second
// every byte is shown alone; faster, several arrive during this shortest
// wait and are shown together, at most 250 times a second.
constexpr std::chrono::milliseconds shortestFrame{4};

// Writes text at the screen's cursor byte by byte as it arrives, presenting
// the host's screen as it changes; unpaced, writes it at once.
void writePaced(Host& host, TextScreen& screen, LinePace& pace, std::string_view text);
// Waits until every byte counted has arrived.
void waitForLine(Host& host, const LinePace& pace);
