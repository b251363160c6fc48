// The rule families of the check, one a file. Line rules see the tokens of
// one line in order; file rules see the whole file.
#pragma once

#include <cstddef>
#include <string_view>

#include "check/FileFindings.h"
#include "check/FileText.h"
#include "check/LineLayout.h"
#include "codes/Dialect.h"
#include "codes/ForeignCodes.h"
#include "codes/Token.h"
#include "codes/WildcatScanner.h"
#include "screen/TextScreen.h"

namespace check {

// CodeRules.cpp: an "@" shown as written that looks like a code. Literal
// tokens that begin before `readUntil` belong to the code read before them.
void checkLiteral(const LineCheck& line, const codes::Token& literal, std::size_t& readUntil);
// ColourRules.cpp: colour codes with a background of 8 to F; mayBlink sets
// the others aside without a call.
inline bool mayBlink(const codes::Token& colour) {
    return colour.colour.op == codes::ColourChange::Op::attribute && colour.colour.value >= 0x80;
}
void checkColour(const LineCheck& line, const codes::Token& colour);
// DialectRules.cpp: codes of other dialects in shown text; checkForeignAt
// reports one that begins at `at` and gives its length, or 0.
void checkForeignInText(const LineCheck& line, const codes::Token& text);
// The first byte at or after `from` that can begin such a code, or
// text.size(): a line without one needs no look at its text tokens.
std::size_t nextForeignLead(std::string_view text, std::size_t from);
std::size_t checkForeignAt(const LineCheck& line, std::size_t at);
void reportForeign(const LineCheck& line, std::size_t at, const codes::ForeignCode& code);
// LineDialectRules.cpp, for a file of a line dialect: its codes that are
// shown as written (a pipe code above 31, a Ctrl-A before a character that
// is no code, a pcboard @WORD@ this program does not know), and the codes of
// other dialects in its shown text, this program's own @-codes among them.
class ForeignLook {
public:
    explicit ForeignLook(codes::Dialect dialect) : dialect_(dialect), ours_(true) {}
    void literal(const LineCheck& line, const codes::Token& literal);
    void inText(const LineCheck& line, const codes::Token& text);

private:
    std::size_t at(const LineCheck& line, std::size_t at);
    codes::Dialect dialect_;
    codes::WildcatScanner ours_;
};
// WidthRule.cpp: the line wraps once the sample values are filled in, or
// its text ends at the right edge. `lastCell` is the cell after the last
// one the line writes since its last line end or clear, or -1.
// Inline: every line is asked, few are reported.
void reportWidth(const LineCheck& line, const LineLayout& layout, int lastCell);
inline void checkWidth(const LineCheck& line, const LineLayout& layout, int lastCell) {
    if (layout.widest() > screenColumns || (lastCell > 0 && lastCell % screenColumns == 0))
        reportWidth(line, layout, lastCell);
}
// LimitRules.cpp: what the line store refuses, and names the viewer never shows.
void checkLineLength(const LineCheck& line);
void checkLineCount(int lines, std::size_t firstExtraLine, FileFindings& findings);
void checkName(std::string_view hostName, FileFindings& findings);
// LineEndRules.cpp: LF-only and mixed line ends.
void checkLineEnds(const LineEnds& ends, FileFindings& findings);
// EncodingRule.cpp: text saved as UTF-8.
void checkUtf8(const FileText& file, FileFindings& findings);
// FileEndRules.cpp: bytes after the Ctrl-Z that ends the text, a SAUCE record.
void checkFileEnd(const FileText& file, FileFindings& findings);

}  // namespace check
