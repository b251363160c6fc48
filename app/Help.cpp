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

void appendColumns(std::string& text, std::string_view left, std::string_view right, std::size_t width) {
    text += "  ";
    text += left;
    text += left.size() < width ? std::string(width - left.size(), ' ') : std::string("  ");
    text += right;
    text += '\n';
}
}  // namespace

std::string helpText() {
    std::string text = std::string(syntaxText) + "\n\n";
    text += "Shows BBS display files page by page, the way a caller sees them.\n";
    text += "  PATTERN   the files to show; the DOS wildcards ? and * are allowed (quote them)\n";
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
