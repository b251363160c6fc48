// The completion script's text. Its shell code is fixed; the option words
// and the value kinds and choices come from the option table.
#include "doc/Completion.h"

#include <string_view>

#include "app/OptionTable.h"
#include "codes/DialectTable.h"

namespace {

enum class ValueKind { none, directory, file, dialect };

// What a value is, told by its name in the table.
ValueKind valueKind(const OptionRow& row) {
    if (row.argument == OptionArgument::none) return ValueKind::none;
    if (row.valueName == "DIR") return ValueKind::directory;
    if (row.valueName == "DIALECT") return ValueKind::dialect;
    if (row.valueName == "FILE" || row.valueName == "OUT" || row.valueName == "PATH" || row.valueName == "IN")
        return ValueKind::file;
    return ValueKind::none;
}

// "*.[bB][bB][sS]" for ".BBS".
std::string anyCasePattern(std::string_view extension) {
    std::string pattern = "*";
    for (char c : extension) {
        char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 'a' + 'A') : lower;
        if (lower == upper) {
            pattern += c;
        } else {
            pattern += '[';
            pattern += lower;
            pattern += upper;
            pattern += ']';
        }
    }
    return pattern;
}

// The spellings of the rows that pass `select`, as a case label
// ("--output|-o").
template <typename Select>
std::string caseLabel(Select select) {
    std::string label;
    for (const OptionRow& row : optionTable()) {
        if (!select(row)) continue;
        if (!label.empty()) label += '|';
        label += "--" + std::string(row.name);
        if (row.shortName != 0) label += "|-" + std::string(1, row.shortName);
    }
    return label;
}

std::string optionWords() {
    std::string words;
    for (const OptionRow& row : optionTable()) {
        if (!words.empty()) words += ' ';
        words += "--" + std::string(row.name);
        if (row.argument != OptionArgument::none) words += '=';
        if (row.shortName != 0) words += " -" + std::string(1, row.shortName);
    }
    return words;
}

}  // namespace

std::string bashCompletion() {
    std::string out;
    out += "# bash completion for tintshow(1); generated from its option table, do not edit.\n";
    out += "\n_tintshow_files() {\n";
    out += "    compopt -o filenames 2>/dev/null\n";
    out += "    mapfile -t COMPREPLY < <(compgen -d -- \"$1\"";
    // Display files: the extensions that are a dialect's own, any case.
    for (const codes::DialectExtension& extension : codes::dialectExtensions)
        out += "; compgen -f -X '!" + anyCasePattern(extension.text) + "' -- \"$1\"";
    out += ")\n}\n";
    out += R"(
_tintshow() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=""
    [[ $COMP_CWORD -gt 0 ]] && prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()
    # The option whose value is being typed: --name=VALUE (bash splits the
    # word at '='), or an option that takes the next word as its value.
    local option=""
    if [[ $cur == --*=* ]]; then
        option=${cur%%=*}
        cur=${cur#*=}
    elif [[ $cur == = ]]; then
        option=$prev
        cur=""
    elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
        option=${COMP_WORDS[COMP_CWORD-2]}
    else
        case $prev in
)";
    // Only a required value may be the next word.
    std::string separate = caseLabel([](const OptionRow& row) { return row.argument == OptionArgument::required; });
    out += "            " + (separate.empty() ? std::string("--") : separate) + ") option=$prev ;;\n";
    out += "        esac\n    fi\n";
    out += "    if [[ -n $option ]]; then\n        case $option in\n";
    std::string directories = caseLabel([](const OptionRow& row) { return valueKind(row) == ValueKind::directory; });
    std::string files = caseLabel([](const OptionRow& row) { return valueKind(row) == ValueKind::file; });
    if (!directories.empty()) out += "            " + directories + ") mapfile -t COMPREPLY < <(compgen -d -- \"$cur\"); compopt -o filenames 2>/dev/null ;;\n";
    if (!files.empty()) out += "            " + files + ") mapfile -t COMPREPLY < <(compgen -f -- \"$cur\"); compopt -o filenames 2>/dev/null ;;\n";
    std::string dialects = caseLabel([](const OptionRow& row) { return valueKind(row) == ValueKind::dialect; });
    if (!dialects.empty()) {
        std::string names;
        for (codes::Dialect dialect : codes::allDialects) names += (names.empty() ? "" : " ") + std::string(codes::dialectName(dialect));
        out += "            " + dialects + ") mapfile -t COMPREPLY < <(compgen -W \"" + names + "\" -- \"$cur\") ;;\n";
    }
    for (const OptionRow& row : optionTable()) {
        if (row.choices.empty()) continue;
        std::string label = caseLabel([&](const OptionRow& other) { return other.name == row.name; });
        out += "            " + label + ") mapfile -t COMPREPLY < <(compgen -W \"" + std::string(row.choices) + "\" -- \"$cur\") ;;\n";
    }
    out += "        esac\n        return 0\n    fi\n";
    out += R"(    case $cur in
        \'*|\"*|*[*?]*) return 0 ;;  # a DOS pattern: the program expands it
        -*)
            mapfile -t COMPREPLY < <(compgen -W ")" + optionWords() + R"(" -- "$cur")
            [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
            return 0
            ;;
    esac
    _tintshow_files "$cur"
    # The DOS form's switch, which begins with "/" as a path does.
    [[ -n $cur && /NO == "${cur^^}"* ]] && COMPREPLY+=(/NO)
    return 0
}
complete -F _tintshow tintshow
)";
    return out;
}
