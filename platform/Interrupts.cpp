// The pending-interrupt and pending-resize flags.
#include "platform/Interrupts.h"

#include <csignal>

#include "platform/RunTime.h"

namespace {
// Handlers only store into these flags; ordinary code polls them. checkInterrupt leaves its flag
// set, so it throws on every call until clearInterrupt.
volatile std::sig_atomic_t interruptSignal = 0;
volatile std::sig_atomic_t resizeSeen = 0;
}  // namespace

void noteInterrupt(int signalNumber) { interruptSignal = signalNumber; }
void noteResize() { resizeSeen = 1; }

int pendingInterrupt() { return interruptSignal; }
void clearInterrupt() { interruptSignal = 0; }

void checkInterrupt() {
    if (interruptSignal != 0) throw Interrupted{};
}

// Several resizes noted between two calls are reported once.
bool takeResize() {
    if (resizeSeen == 0) return false;
    resizeSeen = 0;
    return true;
}

bool resizePending() { return resizeSeen != 0; }
