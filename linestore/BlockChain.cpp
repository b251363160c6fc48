// Laying out a store's chain of data blocks and finding room in it, on the
// blocks' state kept beside the byte area.
#include "linestore/BlockChain.h"

std::int32_t layOutBlocks(StoreDescriptor& store) {
    std::uint32_t dataParagraphs = store.memoryParagraphs - store.firstDataBlock;
    std::uint32_t fullBlocks = dataParagraphs / fullBlockParagraphs;
    std::uint32_t lastParagraphs = dataParagraphs % fullBlockParagraphs;
    // A remainder adds one shorter block: 5,000 paragraphs give a full block of 4,096 and a last
    // one of 904, spanning 14,464 bytes.
    store.blockCount = static_cast<int>(fullBlocks + (lastParagraphs > 0 ? 1 : 0));
    std::int32_t totalFree = 0;
    for (int n = 0; n < store.blockCount; ++n) {
        BlockState& block = store.blocks[n];
        bool full = static_cast<std::uint32_t>(n) < fullBlocks;
        block.extent = full ? static_cast<std::uint32_t>(fullBlockBytes) : lastParagraphs * paragraphSize;
        // A full block's 65,536 bytes do not fit in 16 bits, so its size is held as 65,535,
        // leaving 65,525 free after the header.
        block.size = full ? fullBlockSize : static_cast<std::uint16_t>(block.extent);
        store.freeBytes[n] = static_cast<std::uint16_t>(block.size - blockHeaderSize);
        block.holesMark = 0;
        block.window = static_cast<std::uint32_t>(windowBytesPerBlock * static_cast<std::size_t>(n));
        block.origin = 0;
        block.holeCount = 0;
        block.base = 0;
        totalFree += store.freeBytes[n];
    }
    store.blocksWithHoles = 0;
    return totalFree;
}

// The comparison is strict: a block with exactly `needed` bytes free is passed over, so the chosen
// one keeps at least one byte free.
int firstFit(const StoreDescriptor& store, std::size_t needed) {
    for (int n = 0; n < store.blockCount; ++n)
        if (store.freeBytes[n] > needed) return n;
    return -1;
}
