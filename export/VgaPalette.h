// The VGA palette the exports draw with; it lives with the screen model's
// colours.
#pragma once

#include "screen/Rgb.h"
