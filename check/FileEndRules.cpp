// After the Ctrl-Z that ends the text: a SAUCE record (its title and
// author), and any other bytes, which the viewer never shows.
#include <string>

#include "check/Quote.h"
#include "check/Rules.h"
#include "codes/Sauce.h"

namespace check {

void checkFileEnd(const FileText& file, FileFindings& findings) {
    if (!file.endedByCtrlZ()) return;
    std::size_t after = file.bytes().size() - file.textEnd() - 1;
    std::optional<codes::SauceRecord> sauce = codes::readSauce(file.bytes());
    if (sauce && sauce->size <= after) {
        after -= sauce->size;
        findings.add(Span{file.bytes().size() - sauce->size, file.bytes().size()}, "sauce",
                     "SAUCE record: title \"" + quoted(sauce->title) + "\", author \"" + quoted(sauce->author) + "\"");
    }
    if (after == 0) return;
    findings.add(Span{file.textEnd(), file.textEnd() + 1 + after}, "after-end",
                 std::to_string(after) + (after == 1 ? " byte" : " bytes") +
                     " after the Ctrl-Z that ends the text; the viewer never shows them");
}

}  // namespace check
