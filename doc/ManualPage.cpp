// Filling the manual page's template: roff for the synopsis, the options
// by group, the keys, the sample values and the dialects.
#include "doc/ManualPage.h"

#include <stdexcept>
#include <vector>

#include "app/CommandLine.h"
#include "app/Help.h"
#include "app/OptionTable.h"
#include "doc/Roff.h"
#include "codes/DialectTable.h"
#include "codes/VariableTable.h"
#include "viewer/ProgramVersion.h"

namespace {

using codes::VariableOutput;
using codes::VariableRow;

// The options section comes out in this order, and an if-group marker is matched against these
// groups alone. A group left out here would lose its options from the page, and a template naming
// it would be refused as unknown.
constexpr OptionGroup allGroups[] = {OptionGroup::general, OptionGroup::view, OptionGroup::check,
                                     OptionGroup::exportPages, OptionGroup::convert};

// The names the template uses for the groups.
std::string_view groupName(OptionGroup group) {
    switch (group) {
        case OptionGroup::general: return "general";
        case OptionGroup::view: return "view";
        case OptionGroup::check: return "check";
        case OptionGroup::exportPages: return "export";
        case OptionGroup::convert: return "convert";
    }
    return "";
}

// Decides both whether the options section prints a heading for the group and whether the
// template's if-group block for it is kept, so the two agree.
bool groupHasRows(OptionGroup group) {
    for (const OptionRow& row : optionTable())
        if (row.group == group) return true;
    return false;
}

bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// A usage line: the program's name and options bold, the words that stand
// for arguments (PATTERN, FILE...) italic, the rest as written.
std::string synopsisLine(std::string_view usage) {
    // Cuts the line into runs from left to right. "[--output=FILE]" gives a plain "[", bold
    // "--output", a plain "=", italic "FILE" and a plain "]". Each branch moves `i` on by at least
    // one character, so the loop ends. The pieces are escaped with roffEscapeInline because they
    // stand inside a line.
    std::string out;
    std::size_t i = 0;
    while (i < usage.size()) {
        std::size_t start = i;
        // The 8 is the length of "tintshow" and must change with the name. A bold run stops at a
        // blank, "=" or a square bracket, so an option's value is left for the next round.
        if (usage[i] == '-' || usage.substr(i, 8) == "tintshow") {
            while (i < usage.size() && usage[i] != ' ' && usage[i] != '=' && usage[i] != ']' && usage[i] != '[')
                ++i;
            out += "\\fB" + roffEscapeInline(usage.substr(start, i - start)) + "\\fR";
        } else if (isUpper(usage[i])) {
            while (i < usage.size() && isUpper(usage[i])) ++i;
            bool isSwitch = start > 0 && usage[start - 1] == '/';  // "/NO" is typed as it stands
            std::string word = roffEscapeInline(usage.substr(start, i - start));
            out += isSwitch ? word : "\\fI" + word + "\\fR";
        } else {
            out += roffEscapeInline(usage.substr(i, 1));
            ++i;
        }
    }
    return out;
}

// A short name of 0 means the option has none. With short name "o", name "output" and a required
// value FILE the reader sees "-o, --output=FILE"; an optional value would read "--output[=FILE]",
// and without an argument the value is dropped.
std::string optionLabel(const OptionRow& row) {
    std::string label;
    if (row.shortName != 0) label += "\\fB\\-" + std::string(1, row.shortName) + "\\fR, ";
    label += "\\fB\\-\\-" + roffEscape(row.name) + "\\fR";
    std::string value = "\\fI" + roffEscape(row.valueName) + "\\fR";
    if (row.argument == OptionArgument::required) label += "=" + value;
    if (row.argument == OptionArgument::optional) label += "[=" + value + "]";
    return label;
}

// The longer description: its lines as they are, an empty line starting
// a new indented paragraph.
void appendManualText(std::string& out, std::string_view text) {
    // "a\n\nb" gives the lines "a", ".IP" and "b". A line end that closes the text leaves nothing
    // to read, so it adds no empty paragraph; a last line without one is still written, and the
    // break ends the loop.
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        out += line.empty() ? std::string(".IP") : roffEscape(line);
        out += '\n';
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

std::string optionsSection() {
    std::string out;
    for (OptionGroup group : allGroups) {
        // Without this test a group with no options would leave a bare heading on the page.
        if (!groupHasRows(group)) continue;
        out += ".SS " + roffEscape(groupHeading(group)) + "\n";
        for (const OptionRow& row : optionTable()) {
            if (row.group != group) continue;
            // The order of these lines matters: .TP takes the next line as the hanging tag and
            // what follows as the indented body.
            out += ".TP\n" + optionLabel(row) + "\n" + roffEscape(asSentence(row.help)) + "\n";
            if (!row.manual.empty()) appendManualText(out, row.manual);
        }
    }
    return out;
}

std::string keysSection() {
    std::string out;
    for (const KeyRow& row : keyRows)
        out += ".TP 8\n.B " + roffEscape(row.key) + "\n" + roffEscape(asSentence(row.meaning)) + "\n";
    return out;
}

// Returns finished roff, so the caller must not escape it again. Rows with a fixed result show
// their sample; the time, the date and the bell are described in words instead.
std::string variableLine(const VariableRow& row) {
    switch (row.output) {
        case VariableOutput::text: return roffEscape(row.sample);
        case VariableOutput::textLineEnd: return roffEscape(row.sample) + ", then a line end";
        case VariableOutput::timeOfDay: return "the time of day, hh:mm";
        case VariableOutput::date: return "the date, mm\\-dd\\-yy";
        case VariableOutput::nodeNumber:
            return roffEscape(row.sample) + ", when \\fInnn\\fR reads as a number above 0";
        case VariableOutput::bell: return "nothing shown; the bell sounds";
    }
    return "";
}

std::string variablesSection() {
    // .PD 0 takes out the space between entries so the table prints close together. The bare .PD
    // after the loop brings the usual spacing back; without it the rest of the page would be set
    // tight as well.
    std::string out = ".PD 0\n";
    for (const VariableRow& row : codes::variableTable) {
        // The node code is spelled out here rather than taken from `row.code`, so that its "nnn"
        // can be italic, as a part the user fills in, between bold "@NODE" and "@".
        std::string code = row.output == VariableOutput::nodeNumber ? "\\fB@NODE\\fP\\fInnn\\fP\\fB@\\fP"
                                                                     : "\\fB" + roffEscape(row.code) + "\\fP";
        out += ".TP 14\n" + code + "\n" + variableLine(row) + "\n";
    }
    out += ".PD\n";
    return out;
}

std::string dialectsSection() {
    std::string out = ".PD 0\n";
    for (const codes::DialectRow& row : codes::dialectTable) {
        std::string extensions;
        codes::forEachExtension(row, [&](std::string_view text) { extensions += (extensions.empty() ? "" : ", ") + std::string(text); });
        out += ".TP 10\n.B " + roffEscape(row.name) + "\n";
        // The extensions and the sentence share one body line. A dialect without extensions gets
        // no empty brackets, and its sentence then begins the line, where roffEscape guards a
        // leading "." or quote.
        if (!extensions.empty()) out += "(" + roffEscape(extensions) + ") ";
        out += roffEscape(asSentence(row.expresses)) + "\n";
    }
    out += ".PD\n";
    return out;
}

std::string synopsisSection() {
    std::string out;  // the template puts the lines in no-fill mode
    for (std::string_view usage : usageLines) out += synopsisLine(usage) + "\n";
    return out;
}

std::string versionNumber() {
    std::string_view line = versionLine;
    // Takes what follows the last blank. With no blank at all, npos + 1 wraps round to 0 and the
    // whole line is returned.
    return std::string(line.substr(line.rfind(' ') + 1));
}

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search goes on after the inserted text, so a `to` that contains `from` is not replaced
    // again. `from` must not be empty: an empty string is found at every position and the loop
    // would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// Goes through the template once, line by line. `inBlock` says that an if-group is open, `keeping`
// whether lines are being copied; outside a block `keeping` is true. A misplaced, unknown or
// unclosed marker throws std::runtime_error, so no half-made page is returned.
std::string manualPage(std::string_view templateText) {
    constexpr std::string_view ifGroup = ".\\\" if-group ";
    constexpr std::string_view endGroup = ".\\\" end-group";
    std::string out;
    bool keeping = true;
    bool inBlock = false;
    while (!templateText.empty()) {
        std::size_t end = templateText.find('\n');
        std::string_view line = templateText.substr(0, end);
        // A last line without a line end uses up the whole text, which ends the loop.
        templateText.remove_prefix(end == std::string_view::npos ? templateText.size() : end + 1);

        // Both block markers are tested before `keeping`, since a dropped block must still see its
        // own end-group. The marker's closing blank is part of `ifGroup`, so the rest of the line,
        // trailing blanks included, has to be the exact group name.
        if (line.starts_with(ifGroup)) {
            if (inBlock) throw std::runtime_error("if-group inside if-group");
            std::string_view name = line.substr(ifGroup.size());
            bool known = false;
            for (OptionGroup group : allGroups) {
                if (groupName(group) != name) continue;
                known = true;
                keeping = groupHasRows(group);
            }
            if (!known) throw std::runtime_error("unknown option group: " + std::string(name));
            inBlock = true;
            continue;
        }
        if (line == endGroup) {
            if (!inBlock) throw std::runtime_error("end-group without if-group");
            inBlock = false;
            keeping = true;
            continue;
        }
        if (!keeping) continue;
        // The comparison is with the whole line: a marker with other text or a blank beside it
        // falls through to the last branch and is copied as it stands.
        if (line == "@SYNOPSIS@") {
            out += synopsisSection();
        } else if (line == "@OPTIONS@") {
            out += optionsSection();
        } else if (line == "@KEYS@") {
            out += keysSection();
        } else if (line == "@VARIABLES@") {
            out += variablesSection();
        } else if (line == "@DIALECTS@") {
            out += dialectsSection();
        } else {
            // Template text is already roff and is copied without escaping; the version and the
            // date are put in unescaped too.
            out += replaceAll(replaceAll(std::string(line), "@VERSION@", versionNumber()), "@DATE@",
                              TINTSHOW_RELEASE_DATE);
            out += '\n';
        }
    }
    // Without this test an unclosed block for a group with no options would silently drop the rest
    // of the page.
    if (inBlock) throw std::runtime_error("if-group without end-group");
    return out;
}
