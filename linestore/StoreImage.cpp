// Writing a store's state into its byte area, laid out as the rules have it:
// the index entries, the block headers with their links, and each block's
// slots up to its first free byte. Done only when the area is read, and only
// if something changed since. Offsets are bytes from the start of the area.
#include <algorithm>
#include <cstring>

#include "linestore/MemoryArray.h"

namespace {
void writeImage(StoreDescriptor& store) {
    std::uint8_t* area = store.memory.get();
    const std::uint8_t* window = store.windowBytes.get();
    std::size_t indexBytes = static_cast<std::size_t>(store.elementSlots) * indexEntrySize + indexWorkingSpace;
    std::memset(area, 0, 2 * (indexBytes / 2 + 1));
    for (std::size_t index = 0; index < store.elementSlots; ++index) {
        const ElementPlace& place = store.places[index];
        if (place.length == 0) continue;
        const BlockState& block = store.blocks[place.block];
        writeIndexEntry(area, index, {place.block, static_cast<std::uint16_t>(block.position(place.text) - block.at(0)), place.length});
    }
    for (int n = 0; n < store.blockCount; ++n) {
        const BlockState& block = store.blocks[n];
        std::uint32_t paragraph = store.firstDataBlock + static_cast<std::uint32_t>(n) * fullBlockParagraphs;
        std::size_t at = paragraph * paragraphSize;
        writeWord(area, at + blockSizeField, block.size);
        writeWord(area, at + blockFreeField, store.freeBytes[n]);
        writeWord(area, at + blockNextField, static_cast<std::uint16_t>(n + 1 < store.blockCount ? paragraph + fullBlockParagraphs : 0));
        writeWord(area, at + blockPreviousField, static_cast<std::uint16_t>(n == 0 ? 0 : paragraph - fullBlockParagraphs));
        writeByte(area, at + blockHolesField, block.holesMark);
        writeByte(area, at + blockSpareField, 0);
        std::memcpy(area + at + blockHeaderSize, window + block.at(blockHeaderSize), static_cast<std::size_t>(block.size - store.freeBytes[n]) - blockHeaderSize);
    }
}
}  // namespace

std::span<const std::uint8_t> lineStoreBytes(StoreTable& storeTable, int storeNumber) {
    if (storeNumber < 0 || storeNumber >= storeTableSize) return {};
    StoreDescriptor& store = storeTable.stores[storeNumber];
    if (store.elementSlots != 0 && !store.memoryCurrent) {
        writeImage(store);
        store.memoryCurrent = true;
    }
    return {store.memory.get(), store.memoryParagraphs * paragraphSize};
}
