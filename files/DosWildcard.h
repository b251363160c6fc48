// DOS wildcard matching of one file name against one file pattern's
// name (no directory part). Both are compared upper-cased, each split into a
// name part and an extension part at its last "." ("." and ".." are name
// parts only). Character positions count from 1.
#pragma once

#include <string>
#include <string_view>

// The name as DOS shows it: the letters a to z made upper case, every other
// byte kept.
std::string dosUpperCase(std::string_view text);

// True when `name` matches `pattern` by DOS's rules: "?" matches one
// character, or nothing once the part has ended; "*" matches the rest of its
// part; a pattern without "." matches only names without an extension,
// while "*.*" matches every name. Long host names follow the same rules on
// their parts, so "*.BBS" matches "welcome.screen.bbs".
bool dosNameMatches(std::string_view pattern, std::string_view name);
