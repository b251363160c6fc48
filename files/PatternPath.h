// The directory part of a DOS file pattern, as the viewer prefixes it
// to each listed name.
#pragma once

#include <string>
#include <string_view>

// Everything up to and including the last "\" (empty when there is none).
// Only "\" separates: "C:*.BBS" has no directory part.
std::string directoryPrefix(std::string_view filePattern);
