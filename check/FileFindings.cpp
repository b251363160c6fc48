// Findings placed by their offsets.
#include "check/FileFindings.h"

#include <algorithm>
#include <cstring>

#include "check/RuleTable.h"
#include "screen/TextScreen.h"

namespace check {

Span LineCheck::shown(std::size_t k, std::size_t length) const {
    std::size_t last = length == 0 ? k : k + length - 1;
    Span span{fileOffset(k), length == 0 ? fileOffset(k) : fileOffset(last) + 1};
    // The blank that stands for trailing blanks has no byte of its own.
    if (last >= line.stored.size()) span.end = line.end;
    span.cell = tokenCell + static_cast<int>(k - tokenOffset);
    span.endCell = span.cell + static_cast<int>(length);
    return span;
}

Position FileFindings::positionOf(std::size_t offset) const {
    // From the line's start when it follows a line feed (or begins the
    // file) and no line feed stands between it and the offset.
    std::string_view bytes = file_.bytes();
    if (std::size_t start = line_ ? line_->start : 0;
        line_ && offset >= start && start <= bytes.size() && (start == 0 || bytes[start - 1] == '\n')) {
        std::size_t end = std::min(offset, bytes.size());
        if (end == start || !std::memchr(bytes.data() + start, '\n', end - start))
            return Position{static_cast<int>(line_->lineFeedsBefore + 1), static_cast<int>(offset - start + 1)};
    }
    return file_.positionOf(offset);
}

void FileFindings::add(const Span& span, std::string_view id, std::string message,
                       std::optional<std::string> replacement) {
    Position at = positionOf(span.offset);
    // Most spans are a code on one line: the end is then on the start's line.
    Position end = at;
    if (span.end != span.offset) {
        std::string_view bytes = file_.bytes();
        std::size_t from = std::min(span.offset, bytes.size());
        std::size_t to = std::min(span.end, bytes.size());
        bool oneLine = span.end > span.offset && std::memchr(bytes.data() + from, '\n', to - from) == nullptr;
        end = oneLine ? Position{at.line, at.column + static_cast<int>(span.end - span.offset)}
                      : positionOf(span.end);
    }
    if (id.data() != lastId_.data() || id.size() != lastId_.size()) {
        const Rule* rule = findRule(id);
        lastId_ = id;
        lastKnown_ = rule != nullptr;
        if (rule) lastSeverity_ = rule->severity;
    }
    // Room for a few at once: a file with one finding mostly has more.
    if (findings_.empty()) findings_.reserve(8);
    Finding& finding = findings_.emplace_back();
    finding.file = name_;
    finding.line = at.line;
    finding.column = at.column;
    finding.id = id;
    finding.message = std::move(message);
    if (lastKnown_) finding.severity = lastSeverity_;
    finding.endLine = end.line;
    finding.endColumn = end.column;
    finding.offset = span.offset;
    finding.endOffset = span.end;
    if (span.cell >= 0 && span.endCell > span.cell) {
        finding.screenColumn = span.cell % screenColumns + 1;
        finding.screenEndColumn = (span.endCell - 1) % screenColumns + 2;
    }
    if (replacement) finding.fix = Fix{span.offset, span.end, std::move(*replacement)};
}

}  // namespace check
