// The findings of one file as its checks add them, by file offset, and the
// line being checked: the bytes the pager hands the interpreter, where each
// came from in the file and where the token being checked lands on the
// caller's screen (cells counted from the line's first, 80 a row).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/FileText.h"
#include "check/Finding.h"

namespace check {

// What a finding covers: file bytes [offset, end) and, when it is shown,
// screen cells [cell, endCell).
struct Span {
    std::size_t offset = 0;
    std::size_t end = 0;
    int cell = -1;  // -1: nothing on the screen
    int endCell = -1;
};

class FileFindings {
public:
    FileFindings(const FileText& file, FileName reportedName) : file_(file), name_(std::move(reportedName)) {}
    // The severity is the rule table's; the run's settings change it later.
    void add(const Span& span, std::string_view id, std::string message, std::optional<std::string> replacement = {});
    void add(std::size_t offset, std::string_view id, std::string message) { add(Span{offset, offset}, id, std::move(message)); }
    std::vector<Finding>& all() { return findings_; }
    // The line being checked (until leaveLine): a finding on it takes its
    // position from the line's start and the line feeds before it, not
    // from a count of line feeds since the last finding.
    void atLine(const ViewerLine& line) { line_ = &line; }
    void leaveLine() { line_ = nullptr; }

private:
    Position positionOf(std::size_t offset) const;
    const FileText& file_;
    FileName name_;
    std::vector<Finding> findings_;
    // The rule of the last id added: a file's findings come in runs of one rule.
    std::string_view lastId_;
    Severity lastSeverity_ = Severity::warning;
    bool lastKnown_ = false;
    const ViewerLine* line_ = nullptr;
};

struct LineCheck {
    const ViewerLine& line;
    std::string_view fetched;   // trailing blanks replaced by one blank, as fetchLine gives it
    std::size_t shownLength;    // bytes of `fetched` before that blank
    FileFindings& findings;
    // The token being checked: its first byte in `fetched` and its first
    // cell on the screen; the bytes after it that are shown as written take
    // one cell each.
    std::size_t tokenOffset = 0;
    int tokenCell = 0;
    std::size_t fileOffset(std::size_t k) const { return line.fileOffset(k); }
    // Bytes [k, k + length) of `fetched`, shown as written from the token's cell.
    Span shown(std::size_t k, std::size_t length) const;
    // The whole line, `cells` wide on the screen.
    Span whole(int cells) const { return Span{line.start, line.end, 0, cells}; }
};

}  // namespace check
