// --help: the syntax line first, as the DOS program printed it, then the
// forms of the command line, the options by group and the keys.
#include "app/Help.h"

#include "app/CommandLine.h"
#include "app/OptionTable.h"

namespace {
std::string optionLabel(const OptionRow& row) {
    std::string label = row.shortName != 0 ? std::string("-") + row.shortName + ", " : "    ";
    label += "--";
    label += row.name;
    if (row.argument == OptionArgument::required) label += "=" + std::string(row.valueName);
    if (row.argument == OptionArgument::optional) label += "[=" + std::string(row.valueName) + "]";
    return label;
}

// The help line wraps at spaces to stay within 79 columns, its further lines
// starting under its first.
void appendColumns(std::string& text, std::string_view left, std::string_view right, std::size_t width) {
    constexpr std::size_t lineWidth = 79;
    text += "  ";
    text += left;
    std::size_t column = 2 + left.size();
    std::size_t indent = 2 + width;
    if (column + 2 > indent) {  // a long label: its help begins on the next line
        text += '\n';
        column = 0;
    }
    text += std::string(indent - column, ' ');
    column = indent;
    bool first = true;
    while (!right.empty()) {
        std::size_t end = right.find(' ');
        std::string_view word = right.substr(0, end);
        right = end == std::string_view::npos ? std::string_view() : right.substr(end + 1);
        if (!first && column + 1 + word.size() > lineWidth) {
            text += '\n' + std::string(indent, ' ');
            column = indent;
        } else if (!first) {
            text += ' ';
            ++column;
        }
        text += word;
        column += word.size();
        first = false;
    }
    text += '\n';
}
}  // namespace

std::string helpText() {
    std::string text = std::string(syntaxText) + "\n\n";
    text += "Shows BBS display files page by page, the way a caller sees them.\n";
    text += "  PATTERN   the files to show, the DOS wildcards ? and * allowed (quote them)\n";
    text += "  /NO       no sample values: variable codes are shown as written\n\n";
    text += "Usage:\n";
    for (std::string_view usage : usageLines) {
        text += "  ";
        text += usage;
        text += '\n';
    }
    for (OptionGroup group : {OptionGroup::general, OptionGroup::view, OptionGroup::check, OptionGroup::exportPages,
                              OptionGroup::convert}) {
        bool headed = false;
        for (const OptionRow& row : optionTable()) {
            if (row.group != group) continue;
            if (!headed) {
                text += "\n";
                text += groupHeading(group);
                text += ":\n";
                headed = true;
            }
            appendColumns(text, optionLabel(row), row.help, 26);
        }
    }
    text += "\nKeys while a file is shown:\n";
    for (const KeyRow& row : keyRows) appendColumns(text, row.key, row.meaning, 10);
    return text;
}
