// A plain, slow model of the memory-array manager, written straight from its
// rules for checking the real one: every store's memory is one byte vector,
// every field is read and written in those bytes, every walk follows the
// block links, and compaction visits every marked block. Offsets are bytes
// from the start of a store's memory; links are paragraphs (16 bytes) from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ReferenceStores {
public:
    // Bytes the host will still hand out, as in the real store table.
    std::size_t memoryAvailable = std::numeric_limits<std::size_t>::max();

    void storeControl(int action, int storeNumber, std::int32_t& size, int count, int& result);
    void putElement(int storeNumber, int index, std::string_view text, int& result);
    void getElement(int& copiedLength, int storeNumber, int index, std::string& buffer, int& result) const;

    const std::vector<std::uint8_t>& bytes(int storeNumber) const { return stores[storeNumber].memory; }

    // The stretches [first, last) of the store's memory whose bytes the rules
    // fix: the cleared index area and each block up to its first free byte.
    // Left out are the padding before block 0 and each block's free space,
    // which hold whatever was there before; a store that is not open has none.
    std::vector<std::pair<std::size_t, std::size_t>> definedRanges(int storeNumber) const;

private:
    struct Descriptor {
        std::vector<std::uint8_t> memory;  // its size is the paragraphs held x 16
        std::int32_t requestedSize = 0;
        int elementSlots = 0;              // count + 1; 0 = not open
        std::size_t firstDataBlock = 0;    // paragraph of block 0
    };
    Descriptor stores[20];

    bool compact(Descriptor& store, std::size_t needed, std::size_t& found);
    void place(Descriptor& store, std::size_t block, int index, std::string_view text);
};
