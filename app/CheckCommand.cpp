// Reading the check's options: the report form, the status, the threads,
// the rule switches, the walk's patterns and the mends.
#include "app/CheckCommand.h"

#include <charconv>
#include <cstdio>
#include <exception>
#include <new>

#include "check/CheckRun.h"
#include "check/Report.h"
#include "text/SafeText.h"
#include "viewer/ProgramVersion.h"

namespace {
// Gives back the failure status, so a caller can refuse and leave in one `return refuse(...)`. The
// message goes through safeText because it is printed to the terminal.
int refuse(const std::string& message) {
    std::fprintf(stderr, "tintshow: %s (tintshow --help lists the options)\n", safeText(message).c_str());
    return check::statusFailure;
}

check::Format formatNamed(const std::string& name) {
    // The parser has refused any other word.
    if (name == "json") return check::Format::json;
    if (name == "github") return check::Format::github;
    if (name == "sarif") return check::Format::sarif;
    // The word "text" has no test of its own and ends here, as the default does when --format is
    // absent.
    return check::Format::text;
}

int listRules(const ParsedOptions& options) {
    std::string listing = check::ruleListing(options.value("format") == "json");
    // A short count from fwrite is only part of the test. The bytes may still sit in stdout's
    // buffer, so a full disk can first show at the fflush below. The flush is therefore tried even
    // when fwrite already failed.
    bool good = std::fwrite(listing.data(), 1, listing.size(), stdout) == listing.size();
    if (std::fflush(stdout) != 0 || !good) {
        std::perror("tintshow: cannot write the rules to standard output");
        return check::statusFailure;
    }
    return check::statusClean;
}

int runChecked(const ParsedOptions& options) {
    // Comes before the options are read and before the test for a PATH, so --list-rules works with
    // no operands.
    if (options.has("list-rules")) return listRules(options);
    check::CheckOptions run;
    run.paths = options.operands;
    run.toolVersion = TINTSHOW_VERSION;
    run.format = formatNamed(options.value("format").value_or("text"));
    if (options.has("strict")) run.failOn = check::Severity::warning;
    // Read after --strict, so a --fail-on level replaces the one --strict has set when both are
    // given.
    if (std::optional<std::string> level = options.value("fail-on")) run.failOn = *check::severityNamed(*level);
    if (std::optional<std::string> jobs = options.value("jobs")) {
        // from_chars stops at the first character that is no digit, so the end must be compared
        // too: "4x" yields 4 but leaves `end` at the "x" and is refused, as are "0" and an empty
        // value.
        auto [end, error] = std::from_chars(jobs->data(), jobs->data() + jobs->size(), run.jobs);
        // A number too large for the field leaves run.jobs unwritten. It is set to one above the
        // most allowed, so the request still counts as more than mostJobs and not as the default.
        if (error == std::errc::result_out_of_range) run.jobs = check::mostJobs + 1;
        else if (error != std::errc{} || end != jobs->data() + jobs->size() || run.jobs < 1)
            return refuse("--jobs takes a number of at least 1");
    }
    if (run.paths.empty()) return refuse("--check needs a PATH: a file, a directory or a pattern");
    if (std::optional<std::string> dialect = options.value("dialect")) run.dialect = codes::dialectNamed(*dialect);
    using Kind = check::RuleChange::Kind;
    // Goes through the options as they were given instead of asking for one value by name, so a
    // repeated --exclude or --disable adds an entry each time. The three kinds of rule change
    // share one list, which keeps their order relative to each other.
    for (const auto& [name, value] : options.given) {
        if (name == "disable") run.ruleChanges.push_back({Kind::disable, value});
        if (name == "enable") run.ruleChanges.push_back({Kind::enable, value});
        if (name == "severity") run.ruleChanges.push_back({Kind::severity, value});
        if (name == "exclude") run.filter.excludes.push_back(value);
        if (name == "include") run.filter.includes.push_back(value);
    }
    run.verbose = options.has("verbose");
    run.fix = options.has("fix");
    run.diff = options.has("diff");
    if (run.fix && run.diff) return refuse("--fix and --diff do not go together: --diff shows what --fix would do");
    run.useConfig = !options.has("no-config");
    return check::runCheck(run, stdout, stderr);
}
}  // namespace

// Turns an exception from reading the options or from the run into one line and the failure
// status, so a check that broke off does not end like a clean one.
int runCheckCommand(const ParsedOptions& options) {
    try {
        return runChecked(options);
    } catch (const std::bad_alloc&) {
        std::fputs("tintshow: --check ran out of memory\n", stderr);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "tintshow: --check failed: %s\n", safeText(failure.what()).c_str());
    }
    return check::statusFailure;
}
