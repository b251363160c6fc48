// A display file's bytes as the check reads them: split into lines by the
// loader's own splitter, each byte of a line traced back to its offset in
// the file (from 0), and any offset turned into the line and column an
// editor shows (lines counted by LF, both from 1).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "displayfile/LineSplitter.h"

namespace check {

struct Position {
    int line = 1;
    int column = 1;
};

class FileText {
public:
    explicit FileText(std::string_view bytes);
    std::string_view bytes() const { return bytes_; }
    // Offset of the Ctrl-Z that ends the text, or the file's size.
    std::size_t textEnd() const { return textEnd_; }
    bool endedByCtrlZ() const { return textEnd_ < bytes_.size(); }
    // Quick for offsets asked in rising order, as the line rules add their
    // findings; the first step back builds a table of the line feeds.
    Position positionOf(std::size_t offset) const;

private:
    std::string_view bytes_;
    std::size_t textEnd_;
    // The line feeds before `counted_`: `line_` of them, the last ending
    // just before `lineStart_`.
    mutable std::size_t counted_ = 0;
    mutable std::size_t lineStart_ = 0;
    mutable std::size_t line_ = 0;
    mutable std::vector<std::size_t> lineFeeds_;
    mutable bool tabled_ = false;
};

// The lines as the loader stores them, each with the file offsets of its bytes.
using ViewerLine = DisplayLine;
using ::LineEnds;
using LineVisitor = DisplayLineSink;

// The lines of the text in order, as the loader would store them.
LineEnds forEachViewerLine(const FileText& file, const LineVisitor& onLine);

}  // namespace check
