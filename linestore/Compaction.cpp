// Lazy compaction: only blocks marked as having had holes are visited, each
// in place (and only when a hole came since its last compaction), and the
// walk stops at the first that gains enough room. Offsets
// within a block count from the block's start.
#include <cstring>

#include "linestore/BlockChain.h"

namespace {
void compactBlock(std::uint8_t* area, const DataBlock& block) {
    std::size_t end = blockFirstFree(area, block);
    std::size_t read = blockHeaderSize;
    std::size_t write = blockHeaderSize;
    while (read < end) {
        SlotHeader slot = readSlotHeader(area, block.start + read);
        if (slot.state == hole) {
            read += slotHeaderSize + slot.reference;
            continue;
        }
        // A live slot keeps no length of its own; its index entry has it.
        std::size_t index = slot.reference / indexEntrySize;
        IndexEntry entry = readIndexEntry(area, index);
        std::size_t size = slotHeaderSize + entry.length;
        if (read != write) {
            std::memmove(area + block.start + write, area + block.start + read, size);
            entry.offset = static_cast<std::uint16_t>(write + slotHeaderSize);
            writeIndexEntry(area, index, entry);
        }
        read += size;
        write += size;
    }
    setBlockFreeBytes(area, block, static_cast<std::uint16_t>(blockSize(area, block) - write));
}
}  // namespace

std::optional<DataBlock> compactForRoom(StoreDescriptor& store, std::size_t needed) {
    std::uint8_t* area = store.memory.get();
    DataBlock block = blockNumbered(store, 0);
    do {
        if (!blockHasHoles(area, block)) continue;
        std::uint32_t bit = 1u << block.number;
        if (store.newHoles & bit) {
            compactBlock(area, block);
            store.newHoles &= ~bit;
        }
        if (blockFreeBytes(area, block) > needed) return block;
    } while (nextBlock(area, block));
    return std::nullopt;
}
