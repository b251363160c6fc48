// Plain text made safe for a manual page in roff: backslashes, hyphens
// (so options print as minus signs and are found by searches) and the
// control characters that would start a request at a line's beginning.
#pragma once

#include <string>
#include <string_view>

std::string roffEscape(std::string_view text);
// The same for text inside a line, where a '.' or '\'' is plain text.
std::string roffEscapeInline(std::string_view text);

// The first letter upper-cased and a full stop at the end: --help's short
// phrases as sentences of the manual page.
std::string asSentence(std::string_view phrase);
