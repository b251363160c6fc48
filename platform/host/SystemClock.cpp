// SystemClock on steady_clock, localtime_r and nanosleep.
#include "platform/host/SystemClock.h"

#include <poll.h>

#include <ctime>

#include "platform/host/Interrupts.h"

std::chrono::nanoseconds SystemClock::monotonic() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

LocalDateTime SystemClock::localNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour, local.tm_min, local.tm_sec};
}

// Waits on the wake-up pipe rather than in nanosleep, so that an interrupt
// arriving just before the wait still ends it.
void SystemClock::sleepFor(std::chrono::nanoseconds length) {
    auto deadline = std::chrono::steady_clock::now() + length;
    for (;;) {
        checkInterrupt();
        auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::nanoseconds::zero()) return;
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        timespec wait{static_cast<std::time_t>(seconds.count()),
                      static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count())};
        pollfd wake{wakeFd(), POLLIN, 0};
        if (::ppoll(&wake, wake.fd >= 0 ? 1 : 0, &wait, nullptr) > 0) drainWakePipe();
    }
}
