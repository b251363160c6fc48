// The error trap, the error reports, the fatal-message screen and the one
// orderly end. None of the exits returns: each ends in terminateProgram,
// which throws ProgramEnd for main to catch.
#pragma once

#include <string>

#include "platform/host/RunTime.h"

struct ErrorState {
    int errorNumber = 0;
    int resultCode = 0;
    int elementNumber = 0;
    std::string fatalMessage;
    int lineStoreNumber = 0;
    bool trapInstalled = false;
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

// Runs `body`; a run-time failure it raises goes to errorTrap while the trap
// is installed, and ends the program quietly otherwise.
// A failure inside the trap itself ends the program without a second report.
template <typename Body>
void runTrapped(Body&& body) {
    try {
        body();
    } catch (const RunTimeFailure& failure) {
        if (!errors.trapInstalled) throw ProgramEnd{};
        try {
            errorTrap(failure.errorNumber);
        } catch (const RunTimeFailure&) {
            throw ProgramEnd{};
        }
    }
}
