// The viewer, the export and the pipe read display files of every dialect:
// each file is turned into this program's own codes as it is loaded, the
// dialect forced by --dialect or else detected from its name and bytes. A
// file whose SAUCE record asks for iCE colours is shown with bright
// backgrounds; the others as the run says (--ice).
#pragma once

#include <optional>

#include "codes/Dialect.h"

void readDialectsInViewer(std::optional<codes::Dialect> forced, bool brightBackgrounds = false);
