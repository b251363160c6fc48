// The findings of one file as its checks add them, by file offset, and the
// line being checked: the bytes the pager hands the interpreter and where
// each came from in the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/FileText.h"
#include "check/Finding.h"

namespace check {

class FileFindings {
public:
    FileFindings(const FileText& file, std::string reportedName) : file_(file), name_(std::move(reportedName)) {}
    void add(std::size_t offset, Severity severity, std::string_view id, std::string message);
    // Adds only the first finding of an id on each line of the viewer, so a
    // file written wholly in another form is not reported byte by byte.
    void addOncePerLine(int viewerLine, std::size_t offset, Severity severity, std::string_view id, std::string message);
    std::vector<Finding>& all() { return findings_; }

private:
    const FileText& file_;
    std::string name_;
    std::vector<Finding> findings_;
    int lastLine_ = 0;
    std::vector<std::string_view> idsOnLine_;
};

struct LineCheck {
    const ViewerLine& line;
    std::string_view fetched;   // trailing blanks replaced by one blank, as fetchLine gives it
    std::size_t shownLength;    // bytes of `fetched` before that blank
    FileFindings& findings;
    std::size_t fileOffset(std::size_t k) const { return line.fileOffset(k); }
};

}  // namespace check
