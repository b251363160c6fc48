// SystemClock on steady_clock, localtime_r and nanosleep.
#include "platform/SystemClock.h"

#include <cerrno>
#include <ctime>

#include "platform/Interrupts.h"

// Reads steady and calendar time, and sleeps so that a signal can end the wait: sleepFor checks
// for an interrupt before sleeping and after each interrupted nanosleep.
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

void SystemClock::sleepFor(std::chrono::nanoseconds length) {
    checkInterrupt();
    if (length <= std::chrono::nanoseconds::zero()) return;
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(length);
    // tv_nsec must stay below one billion, so 2.5 s becomes 2 and 500000000.
    timespec left{static_cast<std::time_t>(seconds.count()),
                  static_cast<long>((length - seconds).count())};
    timespec rest{};
    while (nanosleep(&left, &rest) != 0 && errno == EINTR) {
        checkInterrupt();
        // Continuing with the remainder keeps a resize signal from restarting the full sleep.
        left = rest;
    }
}
