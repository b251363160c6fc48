// The error trap, the error reports, the fatal-message screen and the one
// orderly end. None of the exits returns: each ends in terminateProgram,
// which throws ProgramEnd for main to catch; the driver's normal end does
// the same screen work (endProgram) and returns instead.
#pragma once

#include <new>
#include <string>

#include "console/Messages.h"
#include "platform/host/RunTime.h"

struct ErrorState {
    int errorNumber = 0;
    int resultCode = 0;
    int elementNumber = 0;
    std::string fatalMessage;
    int lineStoreNumber = 0;
    bool trapInstalled = false;
    bool failureReported = false;  // an error exit has begun: the run ends on a failure
};

// The console's session with the error trap's state.
struct ErrorSession : ConsoleSession {
    using ConsoleSession::ConsoleSession;
    ErrorState errors;
};

// From here on a RunTimeFailure caught by the driver goes to errorTrap.
void installErrorTrap(ErrorSession& session);
[[noreturn]] void errorTrap(ErrorSession& session, int errorNumber);
[[noreturn]] void errorReport(ErrorSession& session);
[[noreturn]] void diskErrorExit(ErrorSession& session);
[[noreturn]] void elementErrorReport(ErrorSession& session);
[[noreturn]] void fatalMessageExit(ErrorSession& session);
[[noreturn]] void terminateProgram(ErrorSession& session);
// What terminateProgram does before it throws: the trap taken down, the
// files closed, the cursor on the last row in light grey and one line end.
void endProgram(ErrorSession& session);

// The run-time failure number of exhausted memory.
constexpr int outOfMemory = 7;

// Runs `body`; a run-time failure it raises, and exhausted memory (failure
// 7), go to errorTrap while the trap is installed, and end the program
// quietly otherwise. A failure inside the trap itself, memory included,
// ends the program without a second report.
template <typename Body>
void runTrapped(ErrorSession& session, Body&& body) {
    int failed = 0;
    try {
        body();
    } catch (const RunTimeFailure& failure) {
        failed = failure.errorNumber;
    } catch (const std::bad_alloc&) {
        // Handled outside the catch, once the unwinding has given back what
        // the failed work held.
        failed = outOfMemory;
    }
    if (failed == 0) return;
    if (!session.errors.trapInstalled) throw ProgramEnd{};
    try {
        errorTrap(session, failed);
    } catch (const RunTimeFailure&) {
        throw ProgramEnd{};
    } catch (const std::bad_alloc&) {
        throw ProgramEnd{};
    }
}
