// The terminal database as ncurses' libtinfo reads it, for holding the
// program's own reader to it.
#pragma once

#include <optional>

#include "platform/terminal/Terminfo.h"

std::optional<TerminfoEntry> libraryTerminfo(const char* term);
