// Walking a store's chain of data blocks: from block 0 along the next links,
// block n lying 65,536 x n bytes after block 0. Positions are bytes from the
// start of the store's area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "linestore/MemoryArray.h"

inline std::size_t firstBlockStart(const StoreDescriptor& store) { return store.firstDataBlock * paragraphSize; }

inline DataBlock blockNumbered(const StoreDescriptor& store, int number) {
    return {firstBlockStart(store) + fullBlockBytes * static_cast<std::size_t>(number), number};
}

// Moves to the next block; false after the last.
inline bool nextBlock(const std::uint8_t* area, DataBlock& block) {
    std::uint16_t link = readWord(area, block.start + blockNextField);
    if (link == 0) return false;
    block = {link * paragraphSize, block.number + 1};
    return true;
}

// Cuts the data area into full blocks and a final shorter one and writes
// their headers; returns the free bytes of all of them together.
std::int32_t layOutBlocks(StoreDescriptor& store);

// The first block whose free bytes exceed `needed`.
std::optional<DataBlock> firstFit(const StoreDescriptor& store, std::size_t needed);

// Slides live slots over the holes of marked blocks, in chain order, until a
// block has more than `needed` free bytes; that block, or none.
std::optional<DataBlock> compactForRoom(StoreDescriptor& store, std::size_t needed);
