// The error trap, the error reports, the fatal-message screen and the one
// orderly end. None of the exits returns: each ends in terminateProgram,
// which throws ProgramEnd for main to catch.
#pragma once

#include <new>
#include <string>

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

extern ErrorState errors;

// From here on a RunTimeFailure caught by the driver goes to errorTrap.
void installErrorTrap();
[[noreturn]] void errorTrap(int errorNumber);
[[noreturn]] void errorReport();
[[noreturn]] void diskErrorExit();
[[noreturn]] void elementErrorReport();
[[noreturn]] void fatalMessageExit();
[[noreturn]] void terminateProgram();

// The run-time failure number of exhausted memory.
constexpr int outOfMemory = 7;

// Runs `body`; a run-time failure it raises, and exhausted memory (failure
// 7), go to errorTrap while the trap is installed, and end the program
// quietly otherwise. A failure inside the trap itself, memory included,
// ends the program without a second report.
template <typename Body>
void runTrapped(Body&& body) {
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
    if (!errors.trapInstalled) throw ProgramEnd{};
    try {
        errorTrap(failed);
    } catch (const RunTimeFailure&) {
        throw ProgramEnd{};
    } catch (const std::bad_alloc&) {
        throw ProgramEnd{};
    }
}
