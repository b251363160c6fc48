// Codes that the host BBS acts on in display files and the viewer does not
// simulate (it shows them as written). Each is "@", the word, "@"; a word
// that takes an argument is followed by a blank and the argument before the
// closing "@" ("@IFSEC 10@").
#pragma once

#include <string_view>

namespace codes {

struct HostCodeRow {
    std::string_view word;
    bool takesArgument;
};

inline constexpr HostCodeRow hostCodeTable[] = {
    {"IFSEC", true},
    {"ELSE", false},
    {"ENDIF", false},
    {"STOP", false},
    {"NOCODE", false},
    {"YNDEF", false},
    {"NOPREV", false},
};

}  // namespace codes
