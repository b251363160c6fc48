// Laying out a store's chain of data blocks and finding room in it. Positions
// are bytes from the start of the store's area; links hold paragraphs from it.
#include "linestore/BlockChain.h"

std::int32_t layOutBlocks(StoreDescriptor& store) {
    std::uint8_t* area = store.memory.get();
    std::uint32_t dataParagraphs = store.memoryParagraphs - store.firstDataBlock;
    std::uint32_t fullBlocks = dataParagraphs / fullBlockParagraphs;
    std::uint32_t lastParagraphs = dataParagraphs % fullBlockParagraphs;
    std::uint32_t blocks = fullBlocks + (lastParagraphs > 0 ? 1 : 0);
    std::int32_t totalFree = 0;
    for (std::uint32_t n = 0; n < blocks; ++n) {
        std::uint32_t paragraph = store.firstDataBlock + n * fullBlockParagraphs;
        std::size_t at = paragraph * paragraphSize;
        std::uint16_t size = n < fullBlocks ? fullBlockSize : static_cast<std::uint16_t>(lastParagraphs * paragraphSize);
        std::uint16_t freeBytes = static_cast<std::uint16_t>(size - blockHeaderSize);
        std::uint32_t next = n + 1 < blocks ? paragraph + fullBlockParagraphs : 0;
        std::uint32_t previous = n == 0 ? 0 : paragraph - fullBlockParagraphs;
        writeWord(area, at + blockSizeField, size);
        writeWord(area, at + blockFreeField, freeBytes);
        writeWord(area, at + blockNextField, static_cast<std::uint16_t>(next));
        writeWord(area, at + blockPreviousField, static_cast<std::uint16_t>(previous));
        writeByte(area, at + blockHolesField, 0);
        writeByte(area, at + blockSpareField, 0);
        totalFree += freeBytes;
    }
    return totalFree;
}

std::optional<DataBlock> firstFit(const StoreDescriptor& store, std::size_t needed) {
    const std::uint8_t* area = store.memory.get();
    DataBlock block = blockNumbered(store, 0);
    do {
        if (blockFreeBytes(area, block) > needed) return block;
    } while (nextBlock(area, block));
    return std::nullopt;
}
