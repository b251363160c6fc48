// A compiled terminfo entry (the file format of term(5), in its 16-bit and
// 32-bit forms, with the extended capabilities after it) read for the few
// capabilities the presenter cares about. Offsets count bytes from the
// start of the file.
#pragma once

#include <optional>
#include <string_view>

#include "platform/terminal/Terminfo.h"

// The entry, or nothing when the bytes are no well-formed entry. A printing
// terminal ("hc") gives an entry of nothing, as one that can do none of it.
std::optional<TerminfoEntry> readTerminfoEntry(std::string_view bytes);
