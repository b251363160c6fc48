// The safe mends of --fix and --diff: the findings' replacements applied to
// a file's bytes, shown as a unified diff, or written back in place
// through a temporary file in the same directory, renamed over the file
// with its permission bits, so the file is whole before or after, never
// half written.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "check/Finding.h"

namespace check {

// The bytes with every fix of `findings` applied; a fix that overlaps one
// before it, or would add or take a line end, is left out. Sets the fixed
// findings' `fix` aside in `applied` (their indexes).
std::string mended(std::string_view bytes, const std::vector<Finding>& findings, std::vector<std::size_t>& applied);

// A unified diff (three lines of context) from `before` to `after`, which
// have the same lines counted by LF; `name` heads both sides, for patch -p0.
std::string unifiedDiff(std::string_view before, std::string_view after, std::string_view name);

// Replaces the file at `path` by `bytes`; false with the reason in `problem`.
bool writeInPlace(const std::string& path, std::string_view bytes, mode_t mode, std::string& problem);

}  // namespace check
