// Findings placed by their offsets.
#include "check/FileFindings.h"

#include <algorithm>

namespace check {

// Turns each finding's file offset into a line and column and stores it in order of arrival; the
// once-per-line path drops repeats first, then goes through the plain one.
void FileFindings::add(std::size_t offset, Severity severity, std::string_view id, std::string message) {
    Position at = file_.positionOf(offset);
    findings_.push_back(Finding{name_, at.line, at.column, severity, id, std::move(message)});
}

void FileFindings::addOncePerLine(int viewerLine, std::size_t offset, Severity severity, std::string_view id,
                                  std::string message) {
    // Only the latest line's ids are remembered, so findings must come line by line.
    if (viewerLine != lastLine_) {
        lastLine_ = viewerLine;
        idsOnLine_.clear();
    }
    if (std::find(idsOnLine_.begin(), idsOnLine_.end(), id) != idsOnLine_.end()) return;
    idsOnLine_.push_back(id);
    add(offset, severity, id, std::move(message));
}

}  // namespace check
