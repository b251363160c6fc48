// The flags the terminal's signal handlers raise (Ctrl-C, SIGTERM, SIGHUP,
// a resize) and the checks that turn them into control flow. The handlers
// only set flags; the keyboard, the clock's sleep and the presenter check
// them, so the program leaves through the one orderly way out.
#pragma once

// Called from signal handlers: async-signal-safe.
void noteInterrupt(int signalNumber);
void noteResize();

// The signal that asked the program to stop, 0 when none did.
int pendingInterrupt();
void clearInterrupt();

// Throws Interrupted when an interrupt is pending.
void checkInterrupt();

// True once after each resize; resizePending looks without taking.
bool takeResize();
bool resizePending();
