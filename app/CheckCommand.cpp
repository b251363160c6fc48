// Reading --strict, --format and --jobs for the check.
#include "app/CheckCommand.h"

#include <charconv>
#include <cstdio>

#include "check/CheckRun.h"

namespace {
// Turns the parsed options into check::CheckOptions and hands them to check::runCheck, whose
// result becomes the exit status. A bad --jobs value or an empty list of paths ends in refuse
// before the check begins.
int refuse(const char* message) {
    std::fprintf(stderr, "tintshow: %s (tintshow --help lists the options)\n", message);
    return check::statusErrors;
}
}  // namespace

int runCheckCommand(const ParsedOptions& options) {
    check::CheckOptions run;
    run.paths = options.operands;
    run.strict = options.has("strict");
    // The parser has refused any other word.
    if (options.value("format") == "json") run.format = check::Format::json;
    if (std::optional<std::string> jobs = options.value("jobs")) {
        auto [end, error] = std::from_chars(jobs->data(), jobs->data() + jobs->size(), run.jobs);
        // For "4x" parsing stops at the x, so end falls short; an empty or overflowing value sets
        // error; "0" parses but fails the last test.
        if (error != std::errc{} || end != jobs->data() + jobs->size() || run.jobs < 1)
            return refuse("--jobs takes a number of at least 1");
    }
    if (run.paths.empty()) return refuse("--check needs a PATH: a file, a directory or a pattern");
    if (std::optional<std::string> dialect = options.value("dialect")) run.dialect = codes::dialectNamed(*dialect);
    return check::runCheck(run, stdout, stderr);
}
