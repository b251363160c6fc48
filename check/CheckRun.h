// The whole check run: the paths named on the command line turned into the
// files to check, the files checked on several threads, the findings
// sorted and written (or mended with --fix, shown as a diff with --diff),
// and the exit status.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "check/Finding.h"
#include "check/Paths.h"
#include "codes/Dialect.h"

namespace check {

enum class Format { text, json, github, sarif };

// One of --disable, --enable and --severity, applied in the order given
// after what a config file sets.
struct RuleChange {
    enum class Kind { disable, enable, severity };
    Kind kind;
    std::string value;
};

struct CheckOptions {
    std::vector<std::string> paths;  // files, directories (walked) and DOS patterns
    Format format = Format::text;
    Severity failOn = Severity::error;  // findings at or above it make the status 1
    int jobs = 0;                       // threads; 0: one a core
    // The dialect of every file; without one a file whose extension is
    // another dialect's own (.PCB, .ANS) is read as that dialect.
    std::optional<codes::Dialect> dialect;
    std::vector<RuleChange> ruleChanges;
    WalkFilter filter;
    bool verbose = false;  // say on standard error what the walks left out
    bool fix = false;      // apply the safe mends in place
    bool diff = false;     // print them as a unified diff instead
    bool useConfig = true;  // read .tintshow.toml files
    std::string toolVersion;  // for the SARIF log
    std::string outputName = "standard output";  // `out` in messages
};

// Exit statuses: 0 no finding at or above --fail-on, 1 such findings, 2 the
// run failed (a path that could not be read, a bad setting, a failed write).
constexpr int statusClean = 0;
constexpr int statusFindings = 1;
constexpr int statusFailure = 2;

// The most threads a run starts; a larger -j is cut to it with a warning.
constexpr int mostJobs = 256;

// Findings go to `out`; paths that cannot be read go to `err` with their
// reason, and the rest are still checked.
int runCheck(const CheckOptions& options, std::FILE* out, std::FILE* err);

// The findings of one file's bytes as a run would report them under the
// rule table's defaults: `path` names it and chooses its dialect (by
// extension) unless `dialect` is given. For callers that show findings
// per file, such as a gallery.
std::vector<Finding> findingsOf(std::string_view bytes, const std::string& path,
                                std::optional<codes::Dialect> dialect = std::nullopt);

}  // namespace check
