// Offsets of the input file turned into editor places, and the loader's
// lines traced back to the bytes of the file.
#include "convert/FilePositions.h"

#include <algorithm>

FilePositions::FilePositions(std::string_view text) {
    lineStarts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') lineStarts_.push_back(i + 1);
}

codes::Place FilePositions::of(std::size_t offset) const {
    auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    std::size_t start = *(next - 1);
    return {static_cast<int>(next - lineStarts_.begin()), static_cast<int>(offset - start) + 1};
}

std::size_t LineOffsets::skipNul(std::size_t at) const {
    while (at < text_.size() && text_[at] == '\0') ++at;
    return at;
}

void LineOffsets::next(std::string_view line) {
    offsets_.clear();
    for (std::size_t k = 0; k < line.size(); ++k) {
        at_ = skipNul(at_);
        offsets_.push_back(std::min(at_, text_.size()));
        if (at_ < text_.size()) ++at_;
    }
    // The CR that ended the line, and the LF that pairs with it even with
    // NUL bytes between them; an LF of the next line's own stays.
    at_ = skipNul(at_);
    end_ = std::min(at_, text_.size());
    if (at_ < text_.size() && text_[at_] == '\r') {
        at_ = skipNul(at_ + 1);
        if (at_ < text_.size() && text_[at_] == '\n') ++at_;
    }
}
