// Bytes read into anonymous pages of their own, which are given back from
// the front once their part has been used: a whole file held for the reader
// of dialects need not stay resident while the line store takes its lines.
// Offsets count bytes from the first one read. Where other threads of the
// process are busy (the export's and the server's sessions) the bytes are
// held on the heap instead and nothing is given back: unmapping pages there
// makes every CPU running one of them flush its TLB, which cost a gallery
// of small files a seventh more time than holding each file twice.
#pragma once

#include <cstddef>
#include <string_view>

class ReleasableBytes {
public:
    enum class Holding { ownPages, heap };
    explicit ReleasableBytes(Holding holding) : holding_(holding) {}
    ~ReleasableBytes();
    ReleasableBytes(const ReleasableBytes&) = delete;
    ReleasableBytes& operator=(const ReleasableBytes&) = delete;

    // Room for at least `bytes` in all, the bytes so far kept; throws
    // std::bad_alloc when the memory cannot be had. Views taken before are
    // no longer valid.
    void reserve(std::size_t bytes);
    std::size_t room() const { return capacity_ - size_; }
    // Where the next bytes go, and how many were put there.
    char* end() { return data_ + size_; }
    void grew(std::size_t bytes) { size_ += bytes; }

    std::size_t size() const { return size_; }
    std::string_view view() const { return {data_, size_}; }
    // The whole pages before `offset` go back to the system (with pages of
    // its own); the bytes there must not be read again.
    void releaseBefore(std::size_t offset);

private:
    Holding holding_;
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t released_ = 0;
};
