// One pass over the lines of a file, the rules of each family called on
// the tokens in turn, then the rules of the whole file: for this program's
// own files and for the line dialects the viewer scans as they are written.
#include "check/CheckFile.h"

#include <string>

#include "check/FileFindings.h"
#include "check/FileText.h"
#include "check/LineLayout.h"
#include "check/Quote.h"
#include "check/Rules.h"
#include "codes/DialectCodecs.h"
#include "codes/WildcatScanner.h"
#include "displayfile/FetchRule.h"
#include "displayfile/Limits.h"

namespace check {

namespace {
void checkWholeFile(const FileText& file, const LineEnds& ends, int lines, std::size_t firstExtraLine,
                    FileFindings& findings) {
    checkLineEnds(ends, findings);
    checkUtf8(file, findings);
    checkFileEnd(file, findings);
    checkLineCount(lines, firstExtraLine, findings);
}
}  // namespace

std::vector<Finding> checkDisplayBytes(std::string_view bytes, std::string_view reportedName, std::string_view hostName,
                                       bool testName) {
    FileText file(bytes);
    FileFindings findings(file, std::string(reportedName));
    if (testName) checkName(hostName, findings);
    codes::WildcatScanner scanner(true);
    std::string fetched;
    int lines = 0;
    std::size_t firstExtraLine = 0;
    // A line's bytes are the file's, so a file without the lead bytes of
    // other dialects spares each line the look.
    bool fileMayHoldForeign = mayHoldForeignCodes(bytes.substr(0, file.textEnd()));
    LineEnds ends = forEachViewerLine(file, [&](const ViewerLine& line) {
        if (++lines == lineStoreCapacity + 1) firstExtraLine = line.start;
        std::size_t shown = fetchedForm(line.stored, fetched);
        LineCheck check{line, fetched, shown, findings};
        checkLineLength(check);
        scanner.reset(fetched);
        LineLayout layout;
        bool foreign = fileMayHoldForeign && mayHoldForeignCodes(fetched);
        std::size_t readUntil = 0;
        codes::Token token;
        while (scanner.next(token)) {
            switch (token.kind) {
                case codes::TokenKind::literal: checkLiteral(check, token, readUntil); break;
                case codes::TokenKind::text:
                    if (foreign) checkForeignInText(check, token);
                    break;
                case codes::TokenKind::colour: checkColour(check, token); break;
                default: break;
            }
            layout.place(fetched, token, shown);
        }
        checkWidth(check, layout);
    });
    checkWholeFile(file, ends, lines, firstExtraLine, findings);
    return std::move(findings.all());
}

std::vector<Finding> checkLineDialectBytes(std::string_view bytes, std::string_view reportedName,
                                           std::string_view hostName, bool testName, codes::Dialect dialect) {
    FileText file(bytes);
    FileFindings findings(file, std::string(reportedName));
    findings.add(0, Severity::info, "dialect", "read as " + std::string(codes::dialectName(dialect)) + ", in its own codes");
    if (testName) checkName(hostName, findings);
    std::unique_ptr<codes::LineScanner> scanner = codes::makeScanner(dialect, true);
    ForeignLook look(dialect);
    std::string fetched;
    int lines = 0;
    std::size_t firstExtraLine = 0;
    LineEnds ends = forEachViewerLine(file, [&](const ViewerLine& line) {
        if (++lines == lineStoreCapacity + 1) firstExtraLine = line.start;
        std::size_t shown = fetchedForm(line.stored, fetched);
        LineCheck check{line, fetched, shown, findings};
        checkLineLength(check);
        scanner->reset(fetched);
        LineLayout layout;
        codes::Token token;
        while (scanner->next(token)) {
            if (token.kind == codes::TokenKind::literal) look.literal(check, token);
            if (token.kind == codes::TokenKind::text) look.inText(check, token);
            layout.place(fetched, token, shown);
        }
        checkWidth(check, layout);
    });
    checkWholeFile(file, ends, lines, firstExtraLine, findings);
    return std::move(findings.all());
}

}  // namespace check
