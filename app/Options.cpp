// The option parser: getopt_long over a copy of the arguments, its option
// array made from the option table. A value outside an option's choices is
// refused here, and one inside them is handed on in the table's spelling
// whatever its case, so the modes only map the words they know.
#include "app/Options.h"

#include <getopt.h>
#include <sys/stat.h>

#include <utility>

#include "app/OptionTable.h"
#include "text/SafeText.h"

namespace {
char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerCase(a[i]) != lowerCase(b[i])) return false;
    return true;
}

// The choice the value names, whatever its letter case (--export=PNG), in
// the table's own spelling; empty when it names none.
std::string_view choiceNamed(const OptionRow& row, std::string_view value) {
    for (std::string_view choice : choicesOf(row))
        if (sameLetters(choice, value)) return choice;
    return {};
}

// "--c" for "--c=x": what a long option was spelled as, without its value.
std::string spelledName(const std::string& argument) { return argument.substr(0, argument.find('=')); }

// The long options a spelling abbreviates ("--co" for --convert and
// --cp437), in table order; getopt only says that there is more than one.
std::string candidatesOf(std::string_view spelling) {
    std::string list;
    std::string_view prefix = spelling.substr(2);
    for (const OptionRow& row : optionTable()) {
        if (!row.name.starts_with(prefix)) continue;
        list += list.empty() ? "--" : ", --";
        list += row.name;
    }
    return list;
}
}  // namespace

bool ParsedOptions::has(std::string_view name) const {
    for (const auto& [option, value] : given)
        if (option == name) return true;
    return false;
}

// A repeated option overrides the earlier one: --baud=300 --baud=1200 gives 1200. An option given
// without a value yields an empty string, not nullopt.
std::optional<std::string> ParsedOptions::value(std::string_view name) const {
    std::optional<std::string> last;
    for (const auto& [option, value] : given)
        if (option == name) last = value;
    return last;
}

bool hasOptions(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--") return false;
        // A lone "-" is too short to count as an option.
        if (argument.size() > 1 && argument[0] == '-') return true;
    }
    return false;
}

namespace {
// The arguments read as options that are also names of files here: a glob
// the shell expanded to a name beginning with "-".
std::vector<std::string> optionsNamingFiles(const std::vector<std::string>& arguments) {
    std::vector<std::string> named;
    for (const std::string& argument : arguments) {
        if (argument == "--") break;
        struct stat status {};
        if (argument.size() > 1 && argument[0] == '-' && ::lstat(argument.c_str(), &status) == 0) named.push_back(argument);
    }
    return named;
}

std::optional<ParsedOptions> readOptions(const std::vector<std::string>& arguments, std::string& error) {
    std::span<const OptionRow> table = optionTable();
    std::vector<std::string> names;  // NUL-terminated copies for getopt
    names.reserve(table.size());
    std::vector<option> longOptions;
    std::string shortOptions = ":";  // a leading ':' reports a missing value as ':'
    for (std::size_t i = 0; i < table.size(); ++i) {
        const OptionRow& row = table[i];
        names.emplace_back(row.name);
        int has = row.argument == OptionArgument::none       ? no_argument
                  : row.argument == OptionArgument::required ? required_argument
                                                             : optional_argument;
        // The value getopt returns for a long option is 256 + its row.
        longOptions.push_back(option{names.back().c_str(), has, nullptr, 256 + static_cast<int>(i)});
        if (row.shortName != 0) {
            shortOptions += row.shortName;
            if (row.argument == OptionArgument::required) shortOptions += ':';
            if (row.argument == OptionArgument::optional) shortOptions += "::";
        }
    }
    longOptions.push_back(option{nullptr, 0, nullptr, 0});

    std::vector<std::string> copies(arguments.begin(), arguments.end());
    std::string programName = "tintshow";
    std::vector<char*> argv{programName.data()};
    for (std::string& copy : copies) argv.push_back(copy.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(argv.size()) - 1;

    ParsedOptions parsed;
    opterr = 0;
    optind = 0;  // a fresh scan, whatever an earlier call left
    for (;;) {
        int longIndex = -1;
        int c = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), &longIndex);
        if (c == -1) break;
        // The argument getopt was looking at when it stopped.
        std::string current = optind - 1 >= 1 && optind - 1 < argc ? argv[optind - 1] : "";
        if (c == '?' && optopt >= 256) {
            error = "option --" + std::string(table[static_cast<std::size_t>(optopt - 256)].name) + " takes no value";
            return std::nullopt;
        }
        if (c == '?' && optopt == 0 && current.starts_with("--")) {
            std::string candidates = candidatesOf(spelledName(current));
            if (candidates.find(',') != std::string::npos) {
                error = "option " + spelledName(current) + " is ambiguous: it could be " + candidates;
                return std::nullopt;
            }
        }
        if (c == '?') {
            error = optopt != 0 ? std::string("unknown option -") + static_cast<char>(optopt)
                                : "unknown option " + spelledName(current);
            return std::nullopt;
        }
        if (c == ':') {
            error = "option " + current + " needs a value";
            return std::nullopt;
        }
        const OptionRow* row = nullptr;
        if (c >= 256) {
            row = &table[static_cast<std::size_t>(c - 256)];
        } else {
            for (const OptionRow& r : table)
                if (r.shortName == c) row = &r;
        }
        if (row == nullptr) continue;
        std::string value = optarg != nullptr ? std::string(optarg) : std::string();
        std::string_view choice = row->choices.empty() ? std::string_view() : choiceNamed(*row, value);
        if (!choice.empty()) value = choice;
        if (!row->choices.empty() && choice.empty()) {
            error = "option --" + std::string(row->name) +
                    (value.empty() ? " needs a value: " + choiceList(*row) : " takes " + choiceList(*row) + ", not " + value);
            return std::nullopt;
        }
        parsed.given.emplace_back(row->name, std::move(value));
    }
    for (int i = optind; i < argc; ++i) parsed.operands.emplace_back(argv[i]);
    return parsed;
}
}  // namespace

std::optional<ParsedOptions> parseOptions(const std::vector<std::string>& arguments, std::string& error) {
    std::optional<ParsedOptions> parsed = readOptions(arguments, error);
    std::vector<std::string> named = optionsNamingFiles(arguments);
    if (!parsed) {
        if (!named.empty()) error += "; " + named.front() + " is also the name of a file: put -- before the names to show it";
        error = safeText(error);
        return std::nullopt;
    }
    for (const std::string& name : named)
        parsed->warnings.push_back(
            safeText(name + " is read as an option, though a file has that name; put -- before the names to show it"));
    return parsed;
}
