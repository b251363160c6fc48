// One pass over the lines of a file, the rules of each family called on
// the tokens in turn, then the rules of the whole file.
#include "check/CheckFile.h"

#include <string>

#include "check/FileFindings.h"
#include "check/FileText.h"
#include "check/LineLayout.h"
#include "check/Quote.h"
#include "check/Rules.h"
#include "codes/WildcatScanner.h"
#include "viewer/Loader.h"

namespace check {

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
        // The line as fetchLine hands it to the interpreter.
        std::size_t shown = line.stored.find_last_not_of(' ');
        shown = shown == std::string_view::npos ? 0 : shown + 1;
        fetched.assign(line.stored.substr(0, shown));
        fetched.push_back(' ');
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
    checkLineEnds(ends, findings);
    checkUtf8(file, findings);
    checkFileEnd(file, findings);
    checkLineCount(lines, firstExtraLine, findings);
    return std::move(findings.all());
}

}  // namespace check
