// The modem pace: the arithmetic of arrivals and the paced writing of text
// through the host's screen, presenter and clock.
#include "viewer/LinePace.h"

#include <algorithm>


int colourBytes(std::uint8_t attribute) {
    int bytes = 10;  // ESC [ 0 ; 3 f ; 4 b m
    if (attributeForeground(attribute) > 7) bytes += 2;
    if (attributeBlinks(attribute)) bytes += 2;
    return bytes;
}

std::size_t LinePace::arrivedBy(std::chrono::nanoseconds now, std::size_t wanted) const {
    if (now < start_) return 0;
    // Bytes 1..n have arrived when n * 10 s / baud <= now - start.
    std::int64_t arrived = (now - start_).count() * baud_ / 10'000'000'000LL;
    std::int64_t ready = std::max<std::int64_t>(0, arrived - sent_);
    return static_cast<std::size_t>(std::min<std::int64_t>(ready, static_cast<std::int64_t>(wanted)));
}

void writePaced(Host& host, TextScreen& screen, LinePace& pace, std::string_view text) {
    if (!pace.paced()) {
        screen.write(text);
        return;
    }
    while (!text.empty()) {
        std::chrono::nanoseconds now = pc::monotonic(host);
        std::size_t ready = pace.arrivedBy(now, text.size());
        if (ready == 0) {
            pc::sleepFor(host, std::max<std::chrono::nanoseconds>(pace.nextArrival() - now, shortestFrame));
            continue;
        }
        screen.write(text.substr(0, ready));
        pace.count(static_cast<std::int64_t>(ready));
        text.remove_prefix(ready);
        pc::present(host);
    }
}

void waitForLine(Host& host, const LinePace& pace) {
    if (!pace.paced()) return;
    std::chrono::nanoseconds left = pace.allArrived() - pc::monotonic(host);
    if (left > std::chrono::nanoseconds::zero()) pc::sleepFor(host, left);
}
