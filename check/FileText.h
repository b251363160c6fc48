// A display file's bytes as the check reads them: split into lines by the
// loader's rules (CR or CR LF ends a line, an LF alone stays in the line,
// NUL bytes are dropped, Ctrl-Z ends the text), each byte of a line traced
// back to its offset in the file (from 0), and any offset turned into the
// line and column an editor shows (lines counted by LF, both from 1).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
    Position positionOf(std::size_t offset) const;

private:
    std::string_view bytes_;
    std::size_t textEnd_;
    std::vector<std::size_t> lineFeeds_;
};

// One line as the loader stores it.
struct ViewerLine {
    int number = 0;          // from 1
    std::string_view stored;  // NUL bytes dropped
    std::size_t start = 0;    // file offset where the line begins
    std::size_t end = 0;      // file offset of its line end
    const std::vector<std::uint32_t>* offsets = nullptr;  // per stored byte, when NULs were dropped
    std::size_t fileOffset(std::size_t k) const {
        if (k >= stored.size()) return end;
        return offsets ? (*offsets)[k] : start + k;
    }
};

struct LineEnds {
    int crLf = 0;    // CR LF pairs
    int loneCr = 0;  // a CR alone (still a line end for the viewer)
    int loneLf = 0;  // an LF alone, kept inside the line
    std::size_t firstLoneLf = std::string_view::npos;
};

using LineVisitor = std::function<void(const ViewerLine&)>;

// The lines of the text in order, as the loader would store them.
LineEnds forEachViewerLine(const FileText& file, const LineVisitor& onLine);

}  // namespace check
