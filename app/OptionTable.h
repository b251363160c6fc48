// The long options of the command line, one row each: the single source of
// the option parser, of --help and of the manual page. The DOS form
// (PATTERN [/NO]) has no options and never reaches this table.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class OptionArgument { none, required, optional };

// Which mode an option belongs to; --help prints them under one heading each.
enum class OptionGroup { general, view, check, exportPages, convert };

struct OptionRow {
    std::string_view name;       // the long name, without "--"
    char shortName;              // 0 when the option has no short form
    OptionArgument argument;
    std::string_view valueName;  // shown as --name=VALUE; empty without a value
    OptionGroup group;
    std::string_view help;       // one line for --help; the manual page uses it too
    // More for the manual page, after the help line; may be left out. Plain
    // text: the generator escapes it for roff.
    std::string_view manual = {};
    // The values the option takes, separated by spaces; empty when any value
    // is allowed. The parser refuses others, the completion offers these.
    std::string_view choices = {};
};

std::span<const OptionRow> optionTable();
// The row of a long name, or nullptr.
const OptionRow* findOption(std::string_view name);
// The words of row.choices, in order.
std::vector<std::string_view> choicesOf(const OptionRow& row);
// The choices as a sentence would list them: "txt, ansi, html or png".
std::string choiceList(const OptionRow& row);
// The heading under which --help and the manual page list a group.
std::string_view groupHeading(OptionGroup group);
