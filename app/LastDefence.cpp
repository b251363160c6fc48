// The outer handler of main.
#include "app/LastDefence.h"

#include <cstdio>
#include <exception>
#include <new>

#include "text/SafeText.h"

// The handlers run from the narrowest to the widest: bad_alloc is itself a std::exception and
// would be caught by that handler if it came first. Its message is a fixed text, which needs no
// string built while memory is short.
int runGuarded(const std::function<int()>& program, int failureStatus) {
    try {
        return program();
    } catch (const std::bad_alloc&) {
        std::fputs("tintshow: out of memory\n", stderr);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tintshow: unexpected failure: %s\n", safeText(failure.what()).c_str());
    } catch (...) {
        std::fputs("tintshow: unexpected failure\n", stderr);
    }
    return failureStatus;
}
