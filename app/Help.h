// The text of --help, made from the DOS calling syntax, the option table and
// the keys of the viewer. The manual page is made from the same pieces.
#pragma once

#include <string>
#include <string_view>

// The forms of the command line, one a line.
constexpr std::string_view usageLines[] = {
    "tintshow PATTERN [/NO]",
    "tintshow [OPTION]... PATTERN [/NO]",
    "tintshow --watch FILE [--baud=N] [/NO]",
    "tintshow --export=FORMAT [-o DIR] [OPTION]... PATTERN [/NO]",
    "tintshow --check [--strict] [--format=text|json] [-j N] PATH...",
    "tintshow --convert --to=DIALECT [--from=DIALECT] [-o OUT] IN",
};

struct KeyRow {
    std::string_view key;
    std::string_view meaning;
};

// The keys while a file is shown.
constexpr KeyRow keyRows[] = {
    {"C", "continue after a pause (Space, Enter, PgDn and Down too)"},
    {"S", "stop this file and go on with the next"},
    {"N", "nonstop: no more pauses in this file"},
    {"P", "previous page (PgUp and Up too, at a pause)"},
    {"1-9", "speed, from 1 (slowest) to 9 (fastest)"},
    {"Q", "quit, at a pause"},
    {"Esc", "quit, at any prompt"},
};

// The whole help text, lines ended by "\n".
std::string helpText();
