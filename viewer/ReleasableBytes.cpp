// Anonymous mappings: pages are touched only by what is read into them, and
// MADV_DONTNEED gives a used page back at once.
#include "viewer/ReleasableBytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {
std::size_t pageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

std::size_t inPages(std::size_t bytes) {
    std::size_t page = pageSize();
    return (bytes + page - 1) / page * page;
}
}  // namespace

ReleasableBytes::~ReleasableBytes() {
    if (holding_ == Holding::heap) {
        std::free(data_);
    } else if (data_) {
        ::munmap(data_, capacity_);
    }
}

void ReleasableBytes::reserve(std::size_t bytes) {
    if (bytes <= capacity_) return;
    if (holding_ == Holding::heap) {
        void* grown = std::realloc(data_, bytes);
        if (!grown) throw std::bad_alloc();
        data_ = static_cast<char*>(grown);
        capacity_ = bytes;
        return;
    }
    std::size_t wanted = inPages(bytes);
    void* area = data_ ? ::mremap(data_, capacity_, wanted, MREMAP_MAYMOVE)
                       : ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char*>(area);
    capacity_ = wanted;
}

void ReleasableBytes::releaseBefore(std::size_t offset) {
    if (holding_ == Holding::heap) return;
    // Never past the mapping: MADV_DONTNEED would empty whatever lies there.
    std::size_t end = std::min(offset, size_) / pageSize() * pageSize();
    if (end <= released_) return;
    ::madvise(data_ + released_, end - released_, MADV_DONTNEED);
    released_ = end;
}
