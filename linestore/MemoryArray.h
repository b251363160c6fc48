// The memory-array manager: up to 20 stores of numbered variable-length byte
// strings (elements), each kept in one byte area obtained once at open and
// never grown. Stores are numbered 0 to 19, elements 0 to the count given at
// open. The operations never throw, print or allocate after the open; they
// report through their reference arguments, result 0 meaning success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "linestore/SlotWindows.h"
#include "linestore/StoreLayout.h"

// The only action the manager supports; every other code is refused with -1.
constexpr int openInDosMemory = 1;

struct StoreDescriptor {
    // Paragraphs held, 0 = no memory. Wider than DOS's 16 bits because the
    // largest size accepted, 1,048,575 bytes, rounds up to 65,536 paragraphs.
    std::uint32_t memoryParagraphs = 0;
    // The store's byte area, with the index at its start. The operations
    // work on the state below; the area is written from it when read.
    std::unique_ptr<std::uint8_t[]> memory;
    std::int32_t requestedSize = 0;          // bytes asked for at the last open
    std::uint16_t elementSlots = 0;          // count + 1; 0 = not open
    std::uint32_t firstDataBlock = 0;        // paragraph of block 0 within the memory

    // Held with the memory, for as long as it is held.
    std::unique_ptr<std::uint8_t[]> windowBytes;   // the blocks' slots
    std::unique_ptr<ElementPlace[]> places;        // one per element slot
    std::unique_ptr<std::uint32_t[]> holes;        // holeEntry values, mostHolesPerBlock a block
    BlockState blocks[mostBlocks];
    std::uint16_t freeBytes[mostBlocks] = {};  // each block's free bytes field
    int blockCount = 0;
    // One bit a block: it has holes not yet compacted away.
    std::uint32_t blocksWithHoles = 0;
    bool memoryCurrent = false;  // the byte area shows the state above
};

struct StoreTable {
    StoreDescriptor stores[storeTableSize];
    // Bytes the host will still hand out, standing in for the free DOS
    // memory; tests lower it to see a refusal.
    std::size_t memoryAvailable = std::numeric_limits<std::size_t>::max();
};

// Every operation works on the table of one run, given first.
// action, store number, size (in: bytes wanted; out: free bytes for text
// after an open, the paragraphs the host could still give after a refusal),
// count (the highest element index), result.
void storeControl(StoreTable& storeTable, int action, int storeNumber, std::int32_t& size, int count, int& result) noexcept;

// Replaces the text of one element; an empty text empties it.
void putElement(StoreTable& storeTable, int storeNumber, int index, std::string_view text, int& result) noexcept;

// Copies the element's text into the front of `buffer`, blank-padding the
// rest, without changing the buffer's length. copiedLength is the number of
// bytes written, or the stored length when the buffer is empty.
void getElement(StoreTable& storeTable, int& copiedLength, int storeNumber, int index, std::string& buffer, int& result) noexcept;

// The store's whole memory, read-only, for checking its layout byte by byte;
// empty while the store has no memory. What lies beyond a block's first
// free byte, and between the cleared index area and block 0, is left over
// and not part of the layout.
std::span<const std::uint8_t> lineStoreBytes(StoreTable& storeTable, int storeNumber);
