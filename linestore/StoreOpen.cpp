// The store table and the open of a store: its memory, the index area and
// the data blocks. Sizes in bytes unless named paragraphs (16 bytes).
#include <algorithm>
#include <new>

#include "linestore/BlockChain.h"
#include "linestore/MemoryArray.h"

namespace {
constexpr std::uint32_t mostParagraphs = (highestStoreSize + paragraphSize - 1) / paragraphSize;

std::int32_t paragraphsStillAvailable(const StoreTable& storeTable) {
    return static_cast<std::int32_t>(std::min<std::size_t>(storeTable.memoryAvailable / paragraphSize, mostParagraphs));
}

// Stands in for the DOS allocation: true with the area of `paragraphs` held,
// else false with nothing held and `size` set to the paragraphs the host
// could still give (0 when the host itself ran out, as nothing is known then).
bool obtainMemory(StoreTable& storeTable, StoreDescriptor& store, std::uint32_t paragraphs, std::int32_t& size) {
    std::size_t bytes = paragraphs * paragraphSize;
    if (bytes > storeTable.memoryAvailable) {
        size = paragraphsStillAvailable(storeTable);
        return false;
    }
    // The windows are as many as the blocks that the memory could be cut
    // into; nothing of any of these is touched before it is used.
    std::size_t windows = std::min<std::size_t>(mostBlocks, (paragraphs + fullBlockParagraphs - 1) / fullBlockParagraphs);
    store.memory.reset(new (std::nothrow) std::uint8_t[bytes]);
    store.windowBytes.reset(new (std::nothrow) std::uint8_t[windows * windowBytesPerBlock]);
    store.places.reset(new (std::nothrow) ElementPlace[highestElementCount + 1]);
    store.holes.reset(new (std::nothrow) std::uint32_t[windows * mostHolesPerBlock]);
    if (!store.memory || !store.windowBytes || !store.places || !store.holes) {
        store = StoreDescriptor{};
        size = 0;
        return false;
    }
    storeTable.memoryAvailable -= bytes;
    store.memoryParagraphs = paragraphs;
    return true;
}
}  // namespace

void storeControl(StoreTable& storeTable, int action, int storeNumber, std::int32_t& size, int count, int& result) noexcept {
    if (action != openInDosMemory) {
        result = -1;
        return;
    }
    if (size == 0) {
        result = 6;
        return;
    }
    if (storeNumber < 0 || storeNumber >= storeTableSize) {
        result = -1;
        return;
    }
    StoreDescriptor& store = storeTable.stores[storeNumber];
    if (size < 0 || size > highestStoreSize) {
        // More than a store can address: refused like memory the host lacks.
        size = paragraphsStillAvailable(storeTable);
        result = 1;
        return;
    }
    auto paragraphs = static_cast<std::uint32_t>((static_cast<std::size_t>(size) + paragraphSize - 1) / paragraphSize);
    if (store.memoryParagraphs == 0) {
        if (!obtainMemory(storeTable, store, paragraphs, size)) {
            result = 1;
            return;
        }
    } else if (store.memoryParagraphs < paragraphs) {
        result = 1;
        return;
    }

    store.requestedSize = size;
    store.elementSlots = 0;
    if (count < 0 || count > highestElementCount) {
        result = 7;
        return;
    }
    std::size_t indexBytes = static_cast<std::size_t>(count + 1) * indexEntrySize + indexWorkingSpace;
    std::size_t clearedBytes = 2 * (indexBytes / 2 + 1);
    std::uint32_t dataStart = static_cast<std::uint32_t>((clearedBytes + paragraphSize - 1) / paragraphSize);
    if ((size < 65536 && static_cast<std::size_t>(size) <= indexBytes) || store.memoryParagraphs <= dataStart) {
        result = 7;
        return;
    }
    store.elementSlots = static_cast<std::uint16_t>(count + 1);
    store.firstDataBlock = dataStart;
    std::fill(store.places.get(), store.places.get() + store.elementSlots, ElementPlace{});
    store.memoryCurrent = false;
    size = layOutBlocks(store);
    result = 0;
}
