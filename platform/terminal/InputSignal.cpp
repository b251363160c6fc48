// InputSignal: O_ASYNC and F_SETOWN on a second open description of the
// terminal; the handler only raises a flag.
#include "platform/terminal/InputSignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace {
volatile std::sig_atomic_t inputSeen = 1;
struct sigaction previousAction {};

extern "C" void onInput(int) { inputSeen = 1; }
}  // namespace

InputSignal::InputSignal(int terminalFd) {
    const char* name = ::ttyname(terminalFd);
    if (name == nullptr) return;
    int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    // The handler comes first: SIGIO's default action ends the process.
    struct sigaction action {};
    action.sa_handler = onInput;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGIO, &action, &previousAction);
    // The owner is set before O_ASYNC: a terminal otherwise makes its
    // foreground process group the owner, and SIGIO would reach a parent
    // (a shell script, time(1)) that does not expect it.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETOWN, ::getpid()) != 0 || ::fcntl(fd, F_SETFL, flags | O_ASYNC) != 0) {
        ::close(fd);
        ::sigaction(SIGIO, &previousAction, nullptr);
        return;
    }
    fd_ = fd;
    inputSeen = 1;
}

InputSignal::~InputSignal() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::sigaction(SIGIO, &previousAction, nullptr);
    inputSeen = 1;
}

bool InputSignal::inputMayBeWaiting() const { return fd_ < 0 || inputSeen != 0; }

void InputSignal::takeNotice() { inputSeen = 0; }

void InputSignal::renotice() { inputSeen = 1; }
