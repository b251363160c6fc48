// The rows of the rule table, in the order --list-rules prints them.
#include "check/RuleTable.h"

#include <array>

namespace check {

namespace {
using S = Severity;

// Holds the rules as one constant array and finds a row by its id. findRule() points into the same
// array that ruleTable() spans, so callers get a row number by subtracting the start: "code-case"
// is row 5. That number indexes the vectors of RuleSettings and is the ruleIndex of the SARIF log,
// so moving a row changes the log as well as the listing. Descriptions must be valid UTF-8,
// because ruleListing() writes its JSON with the handler that throws on anything else. A row
// without the last value is not fixable.
constexpr std::array rules{
    Rule{"too-many-lines", S::error, "more lines than the viewer holds (4,000): it ends with an error"},
    Rule{"line-too-long", S::error, "a line longer than one block of the line store (65,521 bytes): the viewer ends with an error"},
    Rule{"too-large", S::error, "a file larger than any display file the viewer holds: only its start is checked"},
    Rule{"refused-name", S::error, "a name the viewer never shows (CONFIGWC.BBS, no extension)"},
    Rule{"refused-type", S::error, "a type the viewer never shows (.EXE, .COM, .GIF and the like)"},
    Rule{"code-case", S::warning, "a code in lower or mixed case is shown as written: codes are upper case", true},
    Rule{"code-spelling", S::warning, "a code one letter off is shown as written"},
    Rule{"colour-digits", S::warning, "a colour code with a digit outside 0-9 and A-F is shown as written", true},
    Rule{"unknown-code", S::warning, "text shaped like a code that is none is shown as written"},
    Rule{"pcboard-code", S::warning, "a PCBoard code in a file of another dialect is shown as written"},
    Rule{"pipe-code", S::warning, "a pipe code in a file of another dialect is shown as written"},
    Rule{"ctrl-a-code", S::warning, "a Ctrl-A code in a file of another dialect is shown as written"},
    Rule{"wwiv-code", S::warning, "a WWIV colour code is shown as written"},
    Rule{"ansi-sequence", S::warning, "an ANSI escape sequence in a display file is shown as its glyphs"},
    Rule{"wildcat-code", S::warning, "one of this program's own @-codes in a file of another dialect is shown as written"},
    Rule{"full-row", S::warning, "a line exactly 80 columns wide fills its row, and the line end adds a blank row"},
    Rule{"lf-line-end", S::warning, "an LF alone is kept inside the line and shown as a glyph"},
    Rule{"mixed-line-ends", S::warning, "a file mixes CR LF with LF alone"},
    Rule{"utf-8", S::warning, "text saved as UTF-8 shows as two or three CP437 glyphs a character"},
    Rule{"after-end", S::warning, "bytes after the Ctrl-Z that ends the text are never shown"},
    Rule{"dialect-loss", S::warning, "an ANSI file holds what the viewer cannot show as the file means it"},
    Rule{"wide-line", S::note, "a line wider than 80 columns with the sample values filled in wraps"},
    Rule{"host-code", S::note, "a code the BBS acts on that the viewer shows as written"},
    Rule{"blink", S::note, "a background of 8 to F blinks here and is bright on terminals set for it"},
    Rule{"art-header", S::error, "binary art whose header the art loader cannot read, or whose SAUCE record gives a width over 1,024"},
    Rule{"art", S::note, "binary art (BIN, XBin, ADF, IDF, TND): only its header and SAUCE record are checked"},
    Rule{"sauce", S::note, "the file ends in a SAUCE record (title and author)"},
    Rule{"dialect", S::note, "the file is read in another dialect than this program's own"},
};
}  // namespace

// The span covers static storage, so it and pointers to its rows stay good for the whole run. Its
// size is the number of rules, which RuleSettings uses for its vectors.
std::span<const Rule> ruleTable() { return rules; }

// Matching is exact, case included, and the first row with the id wins, so ids have to be unique.
// An empty id matches nothing; testing for it before id[0] keeps that read in bounds.
const Rule* findRule(std::string_view id) {
    // Called for every finding: the first letter and the length set most
    // rows aside before any comparison of the whole id.
    for (const Rule& rule : rules)
        if (rule.id.size() == id.size() && !id.empty() && rule.id[0] == id[0] && rule.id == id) return &rule;
    // Callers rely on null for an unknown id: RuleSettings turns it into row -1, which its setters
    // report as a problem.
    return nullptr;
}

}  // namespace check
