// Putting and getting elements: the index entry gives an element's block,
// offset and length in constant time; texts go first-fit into the blocks.
// Offsets within a block count from the block's start.
#include <algorithm>
#include <cstring>

#include "linestore/BlockChain.h"
#include "linestore/MemoryArray.h"

namespace {
constexpr char blank = ' ';

// The open store of that number, or null (result 3).
StoreDescriptor* openStore(int storeNumber) {
    if (storeNumber < 0 || storeNumber >= storeTableSize) return nullptr;
    StoreDescriptor& store = storeTable.stores[storeNumber];
    return store.elementSlots == 0 ? nullptr : &store;
}

bool validIndex(const StoreDescriptor& store, int index) { return index >= 0 && index < store.elementSlots; }

// The open store that holds element `index`, or null with result 3 (no such
// open store) or 8 (no such element).
StoreDescriptor* checkedStore(int storeNumber, int index, int& result) {
    StoreDescriptor* store = openStore(storeNumber);
    if (!store) {
        result = 3;
    } else if (!validIndex(*store, index)) {
        result = 8;
        store = nullptr;
    }
    return store;
}

// Turns the element's slot into a hole and empties the element.
void releaseElement(StoreDescriptor& store, std::size_t index) {
    std::uint8_t* area = store.memory.get();
    IndexEntry entry = readIndexEntry(area, index);
    if (entry.offset == 0) return;
    DataBlock block = blockNumbered(store, entry.block);
    writeSlotHeader(area, block.start + entry.offset - slotHeaderSize, {hole, entry.length});
    writeByte(area, block.start + blockHolesField, 1);
    store.newHoles |= 1u << block.number;
    writeIndexEntry(area, index, IndexEntry{});
}

void placeText(StoreDescriptor& store, const DataBlock& block, std::size_t index, std::string_view text) {
    std::uint8_t* area = store.memory.get();
    std::size_t at = blockFirstFree(area, block);
    writeSlotHeader(area, block.start + at, {liveSlot, static_cast<std::uint16_t>(index * indexEntrySize)});
    std::memcpy(area + block.start + at + slotHeaderSize, text.data(), text.size());
    writeIndexEntry(area, index,
                    {static_cast<std::uint8_t>(block.number), static_cast<std::uint16_t>(at + slotHeaderSize),
                     static_cast<std::uint16_t>(text.size())});
    setBlockFreeBytes(area, block,
                      static_cast<std::uint16_t>(blockFreeBytes(area, block) - text.size() - slotHeaderSize));
}
}  // namespace

void putElement(int storeNumber, int index, std::string_view text, int& result) noexcept {
    StoreDescriptor* store = checkedStore(storeNumber, index, result);
    if (!store) return;
    std::size_t element = static_cast<std::size_t>(index);
    releaseElement(*store, element);
    if (text.empty()) {
        result = 0;
        return;
    }
    std::size_t needed = text.size() + slotHeaderSize;
    std::optional<DataBlock> block = firstFit(*store, needed);
    if (!block) block = compactForRoom(*store, needed);
    if (!block) {
        result = 10;
        return;
    }
    placeText(*store, *block, element, text);
    result = 0;
}

void getElement(int& copiedLength, int storeNumber, int index, std::string& buffer, int& result) noexcept {
    StoreDescriptor* store = checkedStore(storeNumber, index, result);
    if (!store) return;
    const std::uint8_t* area = store->memory.get();
    IndexEntry entry = readIndexEntry(area, static_cast<std::size_t>(index));
    std::size_t width = buffer.size();
    result = 0;
    if (width == 0) {
        copiedLength = entry.length;
        return;
    }
    std::size_t copied = std::min<std::size_t>(entry.length, width);
    if (copied > 0) {
        const std::uint8_t* text = area + blockNumbered(*store, entry.block).start + entry.offset;
        std::memcpy(buffer.data(), text, copied);
    }
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(copied), buffer.end(), blank);
    copiedLength = static_cast<int>(copied);
}
