// A failure of a run-time service, with its error number, as the DOS run
// time numbered them: the screen model raises number 5 for a position or a
// window outside the screen, the host's files the numbers of their errors.
#pragma once

struct RunTimeFailure {
    int errorNumber;
};
