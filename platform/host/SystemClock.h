// The clock of the real machine: a monotonic time, the local date and time,
// and a sleep that an interrupt (Ctrl-C, SIGTERM, SIGHUP) cuts short.
#pragma once

#include "platform/host/Host.h"

class SystemClock : public Clock {
public:
    std::chrono::nanoseconds monotonic() override;
    LocalDateTime localNow() override;
    // Throws Interrupted when an interrupt arrives; other signals (a
    // resize) do not end the sleep.
    void sleepFor(std::chrono::nanoseconds length) override;
};
