// The outer handler of main.
#include "app/LastDefence.h"

#include <cstdio>
#include <exception>

// Calls the program and passes its result through; an escaping exception is reported on standard
// error, with its text when it derives from std::exception.
int runGuarded(const std::function<int()>& program) {
    try {
        return program();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tintshow: unexpected failure: %s\n", failure.what());
    } catch (...) {
        std::fputs("tintshow: unexpected failure\n", stderr);
    }
    return 0;
}
