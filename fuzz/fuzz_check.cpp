// Fuzzes the check: random bytes checked as a display file of each line
// dialect never crash it, every finding lies inside the file and is of a
// rule of the table, a mend covers its finding's bytes and only makes
// letters upper case; the shortcut for lines of text and colours finds
// what the scanner finds; and for every
// line of the file the check places shown text and codes shown as written
// exactly where the interpreter renders them (the agreement of tests/check).
//
// Input: the bytes of a display file; the low bits of the first choose the
// dialect it is read in (wildcat, pcboard, pipe, ctrl-a).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "check/CheckFile.h"
#include "check/FileText.h"
#include "check/Mend.h"
#include "check/RuleTable.h"
#include "displayfile/FetchRule.h"
#include "fuzz/FuzzHost.h"
#include "tests/check/AgreementModel.h"

using fuzzing::require;

namespace {
bool sameFinding(const check::Finding& a, const check::Finding& b) {
    auto fields = [](const check::Finding& f) {
        return std::tie(f.file, f.line, f.column, f.severity, f.id, f.message, f.endLine, f.endColumn, f.offset,
                        f.endOffset, f.screenColumn, f.screenEndColumn);
    };
    bool sameFix = a.fix.has_value() == b.fix.has_value() &&
                   (!a.fix || std::tie(a.fix->offset, a.fix->endOffset, a.fix->replacement) ==
                                  std::tie(b.fix->offset, b.fix->endOffset, b.fix->replacement));
    return fields(a) == fields(b) && sameFix;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check::FileText file(bytes);
    int lastLine = file.positionOf(size).line;
    // One dialect an input, chosen by its first byte's low bits, so each
    // run costs what one check does.
    codes::Dialect dialect = agreement::lineDialects[size > 0 ? data[0] % std::size(agreement::lineDialects) : 0];
    std::vector<check::Finding> findings = dialect == codes::Dialect::wildcat
                                               ? check::checkDisplayBytes(bytes, "F.BBS", "F.BBS", true)
                                               : check::checkLineDialectBytes(bytes, "F.TXT", "F.TXT", true, dialect);
    // The shortcut for lines of text and colours finds what the scanner does.
    if (dialect == codes::Dialect::wildcat) {
        std::vector<check::Finding> scanned =
            check::checkDisplayBytes(bytes, "F.BBS", "F.BBS", true, check::LinePath::scanner);
        require(scanned.size() == findings.size());
        for (std::size_t k = 0; k < findings.size(); ++k) require(sameFinding(findings[k], scanned[k]));
    }
    for (const check::Finding& f : findings) {
        require(f.line >= 1 && f.line <= lastLine && f.column >= 1);
        require(f.message.find('\x1b') == std::string::npos);
        require(check::findRule(f.id) != nullptr);
        require(f.offset <= f.endOffset && f.endOffset <= size);
        require(f.screenColumn == 0 || (f.screenColumn <= 80 && f.screenEndColumn >= 2 && f.screenEndColumn <= 81));
        require(!f.fix || (f.fix->offset == f.offset && f.fix->endOffset == f.endOffset));
    }
    // Mends only make letters upper case.
    std::vector<std::size_t> applied;
    std::string mended = check::mended(bytes, findings, applied);
    bool nul = bytes.find('\0') != std::string_view::npos;  // a mend drops the NULs in a code
    require(nul || mended.size() == bytes.size());
    for (std::size_t k = 0; !nul && k < bytes.size(); ++k)
        require(mended[k] == bytes[k] || (bytes[k] >= 'a' && bytes[k] <= 'z' && mended[k] == bytes[k] - 'a' + 'A'));
    check::forEachViewerLine(file, [dialect](const check::ViewerLine& line) {
        std::string fetched;
        fetchedForm(line.stored, fetched);
        std::string broken = agreement::disagreement(fetched, dialect);
        require(broken.empty() || broken == agreement::offWindow);
    });
    return 0;
}
