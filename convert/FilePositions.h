// Places in the input file as an editor shows them: lines counted by LF and
// byte columns, both from 1. Offsets count bytes of the file from 0.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "codes/Writer.h"

class FilePositions {
public:
    explicit FilePositions(std::string_view text);
    codes::Place of(std::size_t offset) const;

private:
    std::vector<std::size_t> lineStarts_;
};

// Walks the file alongside the loader's lines of it, in order: the offset
// of each byte of a line (the loader drops NUL bytes and the line ends, so
// a line's bytes are not one run of the file when it held them).
class LineOffsets {
public:
    explicit LineOffsets(std::string_view text) : text_(text) {}
    // Takes the next line as the loader split it; its bytes are then at
    // offset(0) ... offset(size - 1), and its line end at offset(size).
    void next(std::string_view line);
    std::size_t offset(std::size_t k) const { return k < offsets_.size() ? offsets_[k] : end_; }

private:
    std::size_t skipNul(std::size_t at) const;

    std::string_view text_;
    std::size_t at_ = 0;
    std::vector<std::size_t> offsets_;
    std::size_t end_ = 0;
};
