// The pending-interrupt and pending-resize flags and the wake-up pipe.
#include "platform/host/Interrupts.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "platform/host/RunTime.h"

namespace {
// Each note function raises its flag first, then writes a byte to a pipe, so code polling wakeFd
// wakes and finds the flag set. checkInterrupt then acts on it outside the handler, and
// drainWakePipe empties the pipe so that it stops polling readable.
volatile std::sig_atomic_t interruptSignal = 0;
volatile std::sig_atomic_t resizeSeen = 0;
volatile std::sig_atomic_t suspendSeen = 0;
void (*suspendHandler)() = nullptr;
int wakeRead = -1;
volatile int wakeWrite = -1;

void wake() {
    int fd = wakeWrite;
    if (fd >= 0) {
        char b = 1;
        // The result is ignored: when the pipe is full, bytes already waiting wake the reader.
        [[maybe_unused]] ssize_t n = ::write(fd, &b, 1);
    }
}
}  // namespace

void noteInterrupt(int signalNumber) {
    interruptSignal = signalNumber;
    wake();
}

void noteResize() {
    resizeSeen = 1;
    wake();
}

void noteSuspend() {
    suspendSeen = 1;
    wake();
}

void setSuspendHandler(void (*handler)()) { suspendHandler = handler; }

void clearInterrupt() { interruptSignal = 0; }

bool interruptPending() { return interruptSignal != 0; }

void checkInterrupt() {
    if (suspendSeen != 0) {
        // Cleared before the handler runs, so a suspend noted meanwhile stays pending.
        suspendSeen = 0;
        if (suspendHandler) suspendHandler();
    }
    if (interruptSignal != 0) throw Interrupted{};
}

bool takeResize() {
    if (resizeSeen == 0) return false;
    resizeSeen = 0;
    return true;
}

bool resizePending() { return resizeSeen != 0; }

void openWakePipe() {
    if (wakeRead >= 0) return;
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
    wakeRead = fds[0];
    wakeWrite = fds[1];
}

void closeWakePipe() {
    if (wakeRead < 0) return;
    int w = wakeWrite;
    // Withdrawn before the close, so a later signal finds -1 and writes nothing.
    wakeWrite = -1;
    ::close(w);
    ::close(wakeRead);
    wakeRead = -1;
}

int wakeFd() { return wakeRead; }

void drainWakePipe() {
    char buffer[64];
    while (wakeRead >= 0 && ::read(wakeRead, buffer, sizeof buffer) > 0) {
    }
}
