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

// Walks the file alongside the loader's lines of it, in order, as the file
// is read a block at a time: the offset of each byte of a line (the loader
// drops NUL bytes and the line ends, so a line's bytes are not one run of
// the file when it held them) and the editor's place of an offset. Only
// the bytes from the current line on are held.
class LineOffsets {
public:
    // The next bytes of the text; a line is taken only once the bytes
    // after its line end (up to the end of the next line) are here.
    void append(std::string_view bytes) { window_.append(bytes); }
    // Takes the next line as the loader split it; its bytes are then at
    // offset(0) ... offset(size - 1), and its line end at offset(size).
    void next(std::string_view line);
    std::size_t offset(std::size_t k) const {
        if (k >= length_) return end_;
        return contiguous_ ? start_ + k : offsets_[k];
    }
    // The place of an offset; offsets are asked for in file order.
    codes::Place place(std::size_t offset);
    // The offset just past the bytes appended so far.
    std::size_t size() const { return base_ + window_.size(); }
    // Lets go of the bytes that no later line or place needs.
    void release();

private:
    char at(std::size_t offset) const { return window_[offset - base_]; }
    std::size_t skipNul(std::size_t at) const;

    std::string window_;  // the file from base_ on
    std::size_t base_ = 0;
    std::size_t at_ = 0;
    std::vector<std::size_t> offsets_;  // of a line with NUL bytes in it
    bool contiguous_ = false;           // else its bytes are at start_ on
    std::size_t start_ = 0;
    std::size_t length_ = 0;
    std::size_t end_ = 0;
    // Lines counted by LF up to scanned_.
    std::size_t scanned_ = 0;
    int line_ = 1;
    std::size_t lineStart_ = 0;
};
