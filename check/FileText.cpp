// Where the text of a file ends, its editor positions, and its lines as
// the viewer splits them.
#include "check/FileText.h"

#include <string.h>  // memrchr

#include <algorithm>
#include <cstring>

#include "check/ByteSearch.h"

namespace check {

namespace {
constexpr char lineFeed = 10;
constexpr char ctrlZ = 26;
}  // namespace

// The first Ctrl-Z ends the text even if more follow: in "AB", Ctrl-Z, "C" textEnd_ is 2. Without
// one it is the size. memchr is not called for an empty view, whose data may be null.
FileText::FileText(std::string_view bytes) : bytes_(bytes) {
    const void* z = bytes.empty() ? nullptr : std::memchr(bytes.data(), ctrlZ, bytes.size());
    textEnd_ = z ? static_cast<std::size_t>(static_cast<const char*>(z) - bytes.data()) : bytes.size();
}

Position FileText::positionOf(std::size_t offset) const {
    // Going forward, only bytes after counted_ are searched. line_ holds the line feeds before
    // counted_ and lineStart_ the byte after the last of them, so an offset between the two needs
    // no count.
    if (offset >= lineStart_ && !tabled_) {
        if (std::size_t end = std::min(offset, bytes_.size()); end > counted_) {
            const char* from = bytes_.data() + counted_;
            const char* to = bytes_.data() + end;
            if (std::size_t feeds = countOf(std::string_view(from, static_cast<std::size_t>(to - from)), lineFeed);
                feeds > 0) {
                line_ += feeds;
                const void* last = ::memrchr(from, lineFeed, static_cast<std::size_t>(to - from));
                lineStart_ = static_cast<std::size_t>(static_cast<const char*>(last) - bytes_.data()) + 1;
            }
            counted_ = end;
        }
        return Position{static_cast<int>(line_ + 1), static_cast<int>(offset - lineStart_ + 1)};
    }
    // An offset before lineStart_ builds the table once; from then on every call uses it.
    if (!tabled_) {
        for (std::size_t at = 0; at < bytes_.size();) {
            const void* lf = std::memchr(bytes_.data() + at, lineFeed, bytes_.size() - at);
            if (!lf) break;
            std::size_t found = static_cast<std::size_t>(static_cast<const char*>(lf) - bytes_.data());
            lineFeeds_.push_back(found);
            at = found + 1;
        }
        tabled_ = true;
    }
    auto before = std::lower_bound(lineFeeds_.begin(), lineFeeds_.end(), offset);
    std::size_t line = static_cast<std::size_t>(before - lineFeeds_.begin());
    std::size_t lineStart = line == 0 ? 0 : lineFeeds_[line - 1] + 1;
    return Position{static_cast<int>(line + 1), static_cast<int>(offset - lineStart + 1)};
}

LineEnds forEachViewerLine(const FileText& file, const LineVisitor& onLine) {
    LineSplitter splitter;
    splitter.traceOffsets = true;
    splitDisplayBytes(splitter, file.bytes().substr(0, file.textEnd()), onLine);
    // Uses the state splitDisplayBytes left in the splitter, so it must come second, and ends is
    // read after both.
    finishDisplayLines(splitter, onLine);
    return splitter.ends;
}

}  // namespace check
