// The flags the terminal's signal handlers raise (Ctrl-C, SIGTERM, SIGHUP,
// a resize) and the checks that turn them into control flow. The handlers
// only set flags and wake a pipe that blocking waits watch; the keyboard,
// the clock's sleep and the presenter check the flags, so the program
// leaves through the one orderly way out.
#pragma once

// Called from signal handlers: async-signal-safe.
void noteInterrupt(int signalNumber);
void noteResize();
void noteSuspend();

// What a pending suspension (Ctrl-Z) runs at the next check: give the
// terminal back, stop, and take it again when continued.
void setSuspendHandler(void (*handler)());

// Forgets a pending interrupt (once the session has ended).
void clearInterrupt();

// True while an interrupt waits to be acted on (looks without acting).
bool interruptPending();

// Runs the suspend handler when a suspension is pending, then throws
// Interrupted when an interrupt is pending.
void checkInterrupt();

// True once after each resize; resizePending looks without taking.
bool takeResize();
bool resizePending();

// A pipe that becomes readable when a flag is raised, so that a wait in
// poll(2) cannot miss a signal that arrives just before it. -1 when closed.
void openWakePipe();
void closeWakePipe();
int wakeFd();
// Empties the pipe (after a wake-up has been seen).
void drainWakePipe();
