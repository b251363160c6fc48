// The rows of the option table, one option a line.
#include "app/OptionTable.h"

#include <array>

namespace {
using A = OptionArgument;
using G = OptionGroup;

constexpr std::array rows{
    // name          short  argument     value      group            help
    OptionRow{"help",      'h', A::none,     "",        G::general,     "print this help and end"},
    OptionRow{"version",   0,   A::none,     "",        G::general,     "print the version and end"},
    OptionRow{"check",     0,   A::none,     "",        G::check,       "check display files and report findings; PATH is a file, a directory or a pattern"},
    OptionRow{"strict",    0,   A::none,     "",        G::check,       "with --check: end with status 1 when there are warnings"},
    OptionRow{"format",    0,   A::required, "FORMAT",  G::check,       "with --check: text (FILE:LINE:COL: SEVERITY: ID: message) or json (one object a line)"},
    OptionRow{"jobs",      'j', A::required, "N",       G::check,       "with --check: files checked at once (default: the number of cores)"},
};
}  // namespace

std::span<const OptionRow> optionTable() { return rows; }

const OptionRow* findOption(std::string_view name) {
    for (const OptionRow& row : rows)
        if (row.name == name) return &row;
    return nullptr;
}

std::string_view groupHeading(OptionGroup group) {
    switch (group) {
        case OptionGroup::general: return "General options";
        case OptionGroup::view: return "Viewing";
        case OptionGroup::check: return "Checking";
        case OptionGroup::exportPages: return "Exporting pages";
        case OptionGroup::convert: return "Converting between dialects";
    }
    return "";
}
