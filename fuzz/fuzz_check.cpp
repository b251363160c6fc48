// Fuzzes the check: random bytes checked as a display file of each line
// dialect never crash it, every finding lies inside the file, and for every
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
#include <vector>

#include "check/CheckFile.h"
#include "check/FileText.h"
#include "displayfile/FetchRule.h"
#include "fuzz/FuzzHost.h"
#include "tests/check/AgreementModel.h"

using fuzzing::require;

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
    for (const check::Finding& f : findings) {
        require(f.line >= 1 && f.line <= lastLine && f.column >= 1);
        require(f.message.find('\x1b') == std::string::npos);
    }
    check::forEachViewerLine(file, [dialect](const check::ViewerLine& line) {
        std::string fetched;
        fetchedForm(line.stored, fetched);
        std::string broken = agreement::disagreement(fetched, dialect);
        require(broken.empty() || broken == agreement::offWindow);
    });
    return 0;
}
