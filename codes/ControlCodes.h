// The control codes of the viewer's own dialect: the exact text of each code
// in a display file and the screen or pager action it stands for. A code
// consumes exactly its own text.
#pragma once

#include <string_view>

#include "codes/Token.h"

namespace codes {

struct ControlRow {
    std::string_view code;
    Control control;
};

// Tried before the variable codes, whatever the substitution setting.
inline constexpr ControlRow controlTable[] = {
    {"@CLS@", Control::clearScreen},
    {"@PAUSE@", Control::pause},
    {"@ENTER@", Control::enter},
    {"@NOPAUSE@", Control::noPause},
    {"@NOSTOP@", Control::noStop},
};

}  // namespace codes
