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

std::size_t LineOffsets::skipNul(std::size_t offset) const {
    while (offset < size() && at(offset) == '\0') ++offset;
    return offset;
}

void LineOffsets::next(std::string_view line) {
    offsets_.clear();
    std::size_t known = std::min(line.size(), size() - at_);
    // Most lines lie in one run of the file: their offsets follow on.
    contiguous_ = known == line.size() && std::string_view(window_).substr(at_ - base_, known).find('\0') == std::string_view::npos;
    if (contiguous_) {
        start_ = at_;
        at_ += line.size();
    }
    for (std::size_t k = 0; !contiguous_ && k < line.size(); ++k) {
        at_ = skipNul(at_);
        offsets_.push_back(std::min(at_, size()));
        if (at_ < size()) ++at_;
    }
    // The CR that ended the line, and the LF that pairs with it even with
    // NUL bytes between them; an LF of the next line's own stays.
    at_ = skipNul(at_);
    end_ = std::min(at_, size());
    length_ = line.size();
    if (at_ < size() && at(at_) == '\r') {
        at_ = skipNul(at_ + 1);
        if (at_ < size() && at(at_) == '\n') ++at_;
    }
}

codes::Place LineOffsets::place(std::size_t offset) {
    offset = std::min(offset, size());
    for (; scanned_ < offset; ++scanned_) {
        if (at(scanned_) != '\n') continue;
        ++line_;
        lineStart_ = scanned_ + 1;
    }
    return {line_, static_cast<int>(offset - std::min(offset, lineStart_)) + 1};
}

void LineOffsets::release() {
    std::size_t keep = std::min(at_, scanned_);
    // Dropped in large steps, so the bytes move a bounded number of times.
    if (keep - base_ < window_.size() / 2) return;
    window_.erase(0, keep - base_);
    base_ = keep;
}
