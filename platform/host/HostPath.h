// DOS-style paths on the host file system: "\" and "/" both separate
// directories, a leading drive letter with a colon names the current
// directory, and names match host entries whatever their case.
#pragma once

#include <string>
#include <string_view>

// The host path for a DOS-style path: separators made "/", a drive prefix
// dropped, and each component matched to an existing host entry (an exact
// match first, then one that differs only in case). Components that match
// nothing are kept as given.
std::string hostPathFor(std::string_view dosPath);
