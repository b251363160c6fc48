// The PCBoard codes that have a counterpart here: the macros that act on the
// screen or the pager, and the variables with the code of the same meaning.
#pragma once

#include <string_view>

#include "codes/Token.h"

namespace codes {

struct PcboardControl {
    std::string_view code;
    Control control;
};

// clang-format off
constexpr PcboardControl pcboardControls[] = {
    {"@CLS@",   Control::clearScreen},
    {"@PAUSE@", Control::timedPause},   // goes on by itself after about 10 seconds
    {"@MORE@",  Control::pause},
    {"@WAIT@",  Control::enter},
    {"@POFF@",  Control::noPause},
    {"@PON@",   Control::pagingOn},
    {"@BEEP@",  Control::bell},
};

struct PcboardVariable {
    std::string_view code;      // the PCBoard code
    std::string_view ours;      // the variable code of the same meaning here
};

constexpr PcboardVariable pcboardVariables[] = {
    {"@USER@",      "@USER@"},
    {"@FIRST@",     "@FIRST@"},
    {"@CITY@",      "@CITY@"},
    {"@BOARDNAME@", "@BBS@"},
    {"@SYSOPNAME@", "@SYSOP@"},
    {"@TIMELEFT@",  "@LEFT@"},
    {"@DATE@",      "@DATE@"},
    {"@TIME@",      "@TIME@"},
};
// clang-format on

}  // namespace codes
