// Putting and getting elements: each element's place gives its block, text
// and length in constant time; texts go first-fit into the blocks, their
// slots written into the block's window. Offsets within a block count from
// the block's start.
#include <algorithm>
#include <cstring>

#include "linestore/BlockChain.h"
#include "linestore/MemoryArray.h"

namespace {
constexpr char blank = ' ';

// The open store of that number, or null (result 3).
StoreDescriptor* openStore(StoreTable& storeTable, int storeNumber) {
    if (storeNumber < 0 || storeNumber >= storeTableSize) return nullptr;
    StoreDescriptor& store = storeTable.stores[storeNumber];
    return store.elementSlots == 0 ? nullptr : &store;
}

bool validIndex(const StoreDescriptor& store, int index) { return index >= 0 && index < store.elementSlots; }

// The open store that holds element `index`, or null with result 3 (no such
// open store) or 8 (no such element).
StoreDescriptor* checkedStore(StoreTable& storeTable, int storeNumber, int index, int& result) {
    StoreDescriptor* store = openStore(storeTable, storeNumber);
    if (!store) {
        result = 3;
    } else if (!validIndex(*store, index)) {
        result = 8;
        store = nullptr;
    }
    return store;
}

// Turns the element's slot into a hole, lists the hole with its block and
// empties the element.
void releaseElement(StoreDescriptor& store, std::size_t index) {
    ElementPlace& place = store.places[index];
    if (place.length == 0) return;
    BlockState& block = store.blocks[place.block];
    std::size_t slot = block.position(place.text) - slotHeaderSize;
    writeSlotHeader(store.windowBytes.get(), slot, {hole, place.length});
    block.holesMark = 1;
    store.holes[static_cast<std::size_t>(place.block) * mostHolesPerBlock + block.holeCount++] =
        holeEntry(slot - block.at(0), place.length);
    store.blocksWithHoles |= 1u << place.block;
    place = ElementPlace{};
}

void placeText(StoreDescriptor& store, int number, std::size_t index, std::string_view text) {
    BlockState& block = store.blocks[number];
    std::uint8_t* window = store.windowBytes.get();
    std::size_t slot = block.at(firstFree(store, number));
    writeSlotHeader(window, slot, {liveSlot, static_cast<std::uint16_t>(index * indexEntrySize)});
    std::memcpy(window + slot + slotHeaderSize, text.data(), text.size());
    store.places[index] = {block.placeOf(slot + slotHeaderSize), static_cast<std::uint16_t>(text.size()),
                           static_cast<std::uint8_t>(number)};
    store.freeBytes[number] = static_cast<std::uint16_t>(store.freeBytes[number] - text.size() - slotHeaderSize);
}
}  // namespace

void putElement(StoreTable& storeTable, int storeNumber, int index, std::string_view text, int& result) noexcept {
    StoreDescriptor* store = checkedStore(storeTable, storeNumber, index, result);
    if (!store) return;
    store->memoryCurrent = false;
    std::size_t element = static_cast<std::size_t>(index);
    releaseElement(*store, element);
    if (text.empty()) {
        result = 0;
        return;
    }
    std::size_t needed = text.size() + slotHeaderSize;
    int block = firstFit(*store, needed);
    if (block < 0) block = compactForRoom(*store, needed);
    if (block < 0) {
        result = 10;
        return;
    }
    placeText(*store, block, element, text);
    result = 0;
}

void getElement(StoreTable& storeTable, int& copiedLength, int storeNumber, int index, std::string& buffer, int& result) noexcept {
    StoreDescriptor* store = checkedStore(storeTable, storeNumber, index, result);
    if (!store) return;
    const ElementPlace& place = store->places[static_cast<std::size_t>(index)];
    std::size_t width = buffer.size();
    result = 0;
    if (width == 0) {
        copiedLength = place.length;
        return;
    }
    std::size_t copied = std::min<std::size_t>(place.length, width);
    if (copied > 0) {
        std::size_t text = store->blocks[place.block].position(place.text);
        std::memcpy(buffer.data(), store->windowBytes.get() + text, copied);
    }
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(copied), buffer.end(), blank);
    copiedLength = static_cast<int>(copied);
}
