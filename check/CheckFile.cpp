// One pass over the lines of a file, the rules of each family called on
// the tokens in turn, then the rules of the whole file: for this program's
// own files and for the line dialects the viewer scans as they are written.
#include "check/CheckFile.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "check/ByteSearch.h"
#include "check/FileFindings.h"
#include "check/FileText.h"
#include "check/LineLayout.h"
#include "check/Quote.h"
#include "check/Rules.h"
#include "codes/DialectCodecs.h"
#include "codes/VariableTable.h"
#include "codes/WildcatScanner.h"
#include "displayfile/FetchRule.h"
#include "displayfile/Limits.h"
#include "screen/TextScreen.h"

namespace check {

namespace {
// The layout of one line, with where the token being checked lands and
// the cell after the last one the line writes since a line end or clear.
class LinePlacer {
public:
    void place(LineCheck& check, const codes::Token& token) {
        // Most lines hold only text and colours: each token's cell is then
        // the count of text cells before it, and the layout is made from
        // that count only when another kind of code comes.
        if (textOnly_) {
            check.tokenOffset = token.offset;
            check.tokenCell = cells_;
            switch (token.kind) {
                case codes::TokenKind::text:
                case codes::TokenKind::literal:
                    if (token.offset < check.shownLength)
                        cells_ += static_cast<int>(
                            std::min<std::size_t>(token.offset + token.length, check.shownLength) - token.offset);
                    return;
                case codes::TokenKind::colour: return;
                default: leaveTextOnly(); break;
            }
        }
        Spot at = layout_.place(check.fetched, token, check.shownLength);
        check.tokenOffset = token.offset;
        check.tokenCell = at.row * screenColumns + at.column;
        int written = 0;
        switch (token.kind) {
            case codes::TokenKind::text:
            case codes::TokenKind::literal:
                if (token.offset < check.shownLength)
                    written = static_cast<int>(std::min<std::size_t>(token.offset + token.length, check.shownLength) -
                                               token.offset);
                break;
            case codes::TokenKind::variable: {
                const codes::VariableRow& row = codes::variableTable[token.variable];
                if (row.output == codes::VariableOutput::textLineEnd) {
                    lastCell_ = -1;
                    return;
                }
                written = static_cast<int>(codes::sampleWidth(row));
                break;
            }
            case codes::TokenKind::control:
                if (token.control == codes::Control::clearScreen || token.control == codes::Control::newLine)
                    lastCell_ = -1;
                return;
            case codes::TokenKind::colour: return;
        }
        if (written > 0) lastCell_ = check.tokenCell + written;
    }
    void finish(const LineCheck& check) {
        if (textOnly_) leaveTextOnly();
        checkWidth(check, layout_, lastCell_);
    }

private:
    void leaveTextOnly() {
        textOnly_ = false;
        layout_ = LineLayout::afterText(cells_);
        lastCell_ = cells_ > 0 ? cells_ : -1;
    }
    bool textOnly_ = true;
    int cells_ = 0;  // while textOnly_
    LineLayout layout_;
    int lastCell_ = -1;
};

// A line whose every "@" begins a colour code @BF@ of upper-case hex
// digits: the scanner would give text runs and colour tokens only, so the
// line is read here from the offsets of its "@"s (`ats`: room for them,
// kept from line to line). `check.fetched` holds the shown bytes without
// the closing blank, which is no "@" and takes no cell of its own. False,
// with nothing reported, for any other line.
bool checkColourLine(LineCheck& check, std::vector<std::uint32_t>& ats) {
    std::string_view text = check.fetched;
    std::size_t size = text.size();
    std::size_t count = offsetsOf(text, '@', ats);
    // A colour code's closing "@" is the next one (digits are never "@"),
    // so its own place in `ats` is free once the code is read: the codes
    // with a bright background are noted there by their "@"'s index, to be
    // reported once the whole line has been read as such codes.
    std::size_t bright = 0;
    for (std::size_t k = 0; k < count; k += 2) {
        std::size_t at = ats[k];
        if (at + 3 >= size || text[at + 3] != '@' ||
            (codes::hexDigits.value[static_cast<unsigned char>(text[at + 1])] |
             codes::hexDigits.value[static_cast<unsigned char>(text[at + 2])]) > 15)
            return false;
        if (codes::hexDigits.value[static_cast<unsigned char>(text[at + 1])] >= 8)
            ats[2 * bright++ + 1] = static_cast<std::uint32_t>(k);
    }
    // Every byte but the codes' four is text of one cell: a code is
    // placed at its offset less four for each code before it.
    for (std::size_t n = 0; n < bright; ++n) {
        std::size_t k = ats[2 * n + 1];
        std::size_t code = ats[k];
        auto value = static_cast<std::uint8_t>(codes::hexDigits.value[static_cast<unsigned char>(text[code + 1])] * 16 +
                                               codes::hexDigits.value[static_cast<unsigned char>(text[code + 2])]);
        codes::Token colour;
        colour.kind = codes::TokenKind::colour;
        colour.offset = static_cast<std::uint32_t>(code);
        colour.length = 4;
        colour.colour = codes::ColourChange{codes::ColourChange::Op::attribute, value};
        check.tokenOffset = code;
        check.tokenCell = static_cast<int>(code - 2 * k);
        checkColour(check, colour);
    }
    int cells = static_cast<int>(size - 2 * count);
    checkWidth(check, LineLayout::afterText(cells), cells > 0 ? cells : -1);
    return true;
}

void checkWholeFile(const FileText& file, const LineEnds& ends, int lines, std::size_t firstExtraLine,
                    FileFindings& findings) {
    checkLineEnds(ends, findings);
    checkUtf8(file, findings);
    checkFileEnd(file, findings);
    checkLineCount(lines, firstExtraLine, findings);
}
}  // namespace

std::vector<Finding> checkDisplayBytes(std::string_view bytes, std::string_view reportedName, std::string_view hostName,
                                       bool testName, LinePath path) {
    FileText file(bytes);
    FileFindings findings(file, FileName(reportedName));
    if (testName) checkName(hostName, findings);
    codes::WildcatScanner scanner(true);
    std::string fetched;
    std::vector<std::uint32_t> ats;
    int lines = 0;
    std::size_t firstExtraLine = 0;
    // A line's bytes are the file's (less any NULs, which lead no code), so
    // the lead bytes of other dialects are looked for in the file once, the
    // next one kept for the lines after it.
    std::string_view text = bytes.substr(0, file.textEnd());
    std::size_t nextLead = nextForeignLead(text, 0);
    LineEnds ends = forEachViewerLine(file, [&](const ViewerLine& line) {
        if (++lines == lineStoreCapacity + 1) firstExtraLine = line.start;
        findings.atLine(line);
        // The shortcut reads the shown bytes where they stand; the fetched
        // form, with its closing blank, is made for the scanner only.
        std::size_t shown = line.stored.find_last_not_of(' ') + 1;  // npos + 1 is 0, as fetchedForm counts
        LineCheck check{line, line.stored.substr(0, shown), shown, findings};
        checkLineLength(check);
        if (nextLead < line.start) nextLead = nextForeignLead(text, line.start);
        bool foreign = shown > 0 && nextLead <= line.fileOffset(shown - 1);
        if (!foreign && path == LinePath::shortcut && checkColourLine(check, ats)) return;
        fetchedForm(line.stored, fetched);
        check.fetched = fetched;
        scanner.reset(fetched);
        LinePlacer placer;
        std::size_t readUntil = 0;
        codes::Token token;
        while (scanner.next(token)) {
            placer.place(check, token);
            switch (token.kind) {
                case codes::TokenKind::literal: checkLiteral(check, token, readUntil); break;
                case codes::TokenKind::text:
                    if (foreign) checkForeignInText(check, token);
                    break;
                case codes::TokenKind::colour:
                    if (mayBlink(token)) checkColour(check, token);
                    break;
                default: break;
            }
        }
        placer.finish(check);
    });
    findings.leaveLine();
    checkWholeFile(file, ends, lines, firstExtraLine, findings);
    return std::move(findings.all());
}

std::vector<Finding> checkLineDialectBytes(std::string_view bytes, std::string_view reportedName,
                                           std::string_view hostName, bool testName, codes::Dialect dialect) {
    FileText file(bytes);
    FileFindings findings(file, FileName(reportedName));
    findings.add(0, "dialect", "read as " + std::string(codes::dialectName(dialect)) + ", in its own codes");
    if (testName) checkName(hostName, findings);
    std::unique_ptr<codes::LineScanner> scanner = codes::makeScanner(dialect, true);
    ForeignLook look(dialect);
    std::string fetched;
    int lines = 0;
    std::size_t firstExtraLine = 0;
    LineEnds ends = forEachViewerLine(file, [&](const ViewerLine& line) {
        if (++lines == lineStoreCapacity + 1) firstExtraLine = line.start;
        findings.atLine(line);
        std::size_t shown = fetchedForm(line.stored, fetched);
        LineCheck check{line, fetched, shown, findings};
        checkLineLength(check);
        scanner->reset(fetched);
        LinePlacer placer;
        codes::Token token;
        while (scanner->next(token)) {
            placer.place(check, token);
            if (token.kind == codes::TokenKind::literal) look.literal(check, token);
            if (token.kind == codes::TokenKind::text) look.inText(check, token);
        }
        placer.finish(check);
    });
    findings.leaveLine();
    checkWholeFile(file, ends, lines, firstExtraLine, findings);
    return std::move(findings.all());
}

}  // namespace check
