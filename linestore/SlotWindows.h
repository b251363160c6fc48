// What a store keeps beside its byte area so that no operation has to read
// the area back: each block's header fields, where each element's text lies,
// and the holes made in each block since it was last compacted. The slots
// themselves (headers, texts and holes, exactly as the block holds them) lie
// in a window per block, four full blocks wide, at a sliding origin: the
// byte at offset x of block n is windowBytes[window of n + origin + x].
// Compaction slides the origin instead of moving the largest run of slots,
// so a block is moved whole only when its origin reaches the window's end;
// the texts' places count from a base of the block's, which then moves
// with the largest run, so that its places stay as they are.
#pragma once

#include <cstddef>
#include <cstdint>

#include "linestore/StoreLayout.h"

constexpr int mostBlocks = 16;                   // a store below 1 MiB never has more
constexpr std::size_t mostHolesPerBlock = 16384;  // a hole takes 4 bytes at least
constexpr std::size_t windowBytesPerBlock = 4 * fullBlockBytes;

// A hole as the store lists it: its offset in the block in the high 16 bits
// (so that the list sorts in block order), its recorded length in the low.
inline std::uint32_t holeEntry(std::size_t offset, std::uint16_t length) {
    return static_cast<std::uint32_t>(offset << 16 | length);
}
inline std::size_t holeOffset(std::uint32_t entry) { return entry >> 16; }
inline std::size_t holeSlotSize(std::uint32_t entry) { return slotHeaderSize + (entry & 0xFFFF); }

// A block's header fields but its free bytes (which the store keeps in one
// row for the first fit), and its window.
struct BlockState {
    std::uint16_t size = 0;      // the block size field: 0xFFFF or 16 x paragraphs
    std::uint8_t holesMark = 0;  // the holes mark field
    std::uint32_t extent = 0;    // bytes the block spans: 65,536 or 16 x paragraphs
    std::uint32_t window = 0;    // start of its window in windowBytes
    std::uint32_t origin = 0;    // window position of the block's offset 0
    std::uint32_t holeCount = 0; // holes made since the last compaction
    std::uint32_t base = 0;      // window position its texts' places count from, modulo 2^32

    // Window position of offset x of the block.
    std::size_t at(std::size_t x) const { return window + origin + x; }
    // The place that a window position has in the block, and back.
    std::uint32_t placeOf(std::size_t position) const { return static_cast<std::uint32_t>(position) - base; }
    std::size_t position(std::uint32_t place) const { return static_cast<std::uint32_t>(base + place); }
};

// Where an element's text lies; length 0 = the element is empty. Left
// uninitialised when made, so that a store's places cost no memory until used.
struct ElementPlace {
    std::uint32_t text;  // the text's first byte, as BlockState::placeOf gives it
    std::uint16_t length;
    std::uint8_t block;
};
