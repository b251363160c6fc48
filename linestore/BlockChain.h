// The chain of data blocks as the store keeps it beside its byte area:
// block n lies 65,536 x n bytes after block 0 and links to block n + 1.
// Offsets within a block count from the block's start.
#pragma once

#include <cstddef>
#include <cstdint>

#include "linestore/MemoryArray.h"

// Offset of a block's first free byte.
inline std::size_t firstFree(const StoreDescriptor& store, int number) {
    return static_cast<std::size_t>(store.blocks[number].size - store.freeBytes[number]);
}

// Cuts the data area into full blocks and a final shorter one, each empty,
// with its window at origin 0; returns the free bytes of all of them.
std::int32_t layOutBlocks(StoreDescriptor& store);

// The first block whose free bytes exceed `needed`, or -1.
int firstFit(const StoreDescriptor& store, std::size_t needed);

// Compacts the marked blocks in chain order until one has more than
// `needed` free bytes; that block, or -1 when none has.
int compactForRoom(StoreDescriptor& store, std::size_t needed);
