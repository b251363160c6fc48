// The whole check run: the paths named on the command line turned into the
// files to check, the files checked on several threads, the findings
// sorted and written, and the exit status.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "codes/Dialect.h"

namespace check {

enum class Format { text, json };

struct CheckOptions {
    std::vector<std::string> paths;  // files, directories (walked) and DOS patterns
    bool strict = false;             // warnings make the status 1
    Format format = Format::text;
    int jobs = 0;                    // threads; 0: one a core
    // The dialect of every file; without one a file whose extension is
    // another dialect's own (.PCB, .ANS) is read as that dialect.
    std::optional<codes::Dialect> dialect;
};

// Exit statuses: 0 nothing is an error, 1 warnings under --strict, 2 errors
// or a path that could not be read.
constexpr int statusClean = 0;
constexpr int statusWarnings = 1;
constexpr int statusErrors = 2;

// Findings go to `out`, one a line; paths that cannot be read go to `err`
// with their reason, and the rest are still checked.
int runCheck(const CheckOptions& options, std::FILE* out, std::FILE* err);

}  // namespace check
