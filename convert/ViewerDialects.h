// The viewer, the export and the pipe read display files of every dialect,
// the dialect forced by --dialect or else detected from its name and bytes:
// the lines of a line dialect are shown through that dialect's scanner, ANSI
// art is turned into this program's own codes as it is loaded. A
// file whose SAUCE record asks for iCE colours is shown with bright
// backgrounds; the others as the run says (--ice).
#pragma once

#include <optional>

#include "codes/Dialect.h"
#include "viewer/Loader.h"

// The reader a session of the viewer, the export or the pipe is given.
DialectReader viewerDialectReader(std::optional<codes::Dialect> forced, bool brightBackgrounds = false);
