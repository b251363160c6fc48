// The long options of a command line, read by getopt_long against the
// option table. A command line with no option at all is the DOS form and
// goes to formCommandLine unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ParsedOptions {
    // Each option as given, in order: its long name and its value (empty
    // when it takes none).
    std::vector<std::pair<std::string_view, std::string>> given;
    // The other arguments, in order; everything after "--" is one.
    std::vector<std::string> operands;
    // Arguments read as options that also name files here, each said as
    // one line for standard error (safe to show).
    std::vector<std::string> warnings;

    bool has(std::string_view name) const;
    // The value of the last occurrence of the option, if it was given.
    std::optional<std::string> value(std::string_view name) const;
};

// True when an argument before any "--" looks like an option ("-x", "--x").
bool hasOptions(const std::vector<std::string>& arguments);

// Reads the arguments after the program's name. On a mistake (an unknown
// option, a missing or unexpected value, a word outside the option's
// choices) gives nothing and sets `error` to one line naming the option,
// safe to show on a terminal; when an argument read as an option is also
// a file's name, the line says to put "--" before the names.
std::optional<ParsedOptions> parseOptions(const std::vector<std::string>& arguments, std::string& error);
