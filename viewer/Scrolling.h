// What follows each line's text while lines scroll: the line is presented,
// the speed delay is spent and the keyboard is polled once for the keys that
// act while text scrolls ("N", "S" and the speed digits).
#pragma once

struct ScrollState {
    int lineDelay = 0;  // delay units spent after each line; 0 is speed 9; kept from file to file
};

struct ViewerSession;

// One delay unit, in nanoseconds of waiting.
constexpr long long delayUnitNanoseconds = 10'000;

// The delay for a speed key "1".."9": (9 - d) * 3000 units.
int speedDelay(char digit);

// The one place where a shown line is done: present, delay, poll. "N" sets
// nonstopMode and "S" stopRequested; every other key is swallowed. True when
// the poll found the keyboard's watched source ending the wait instead.
bool lineShown(ViewerSession& session, bool& nonstopMode, bool& stopRequested);
