// The layout of one store's byte area: the index of 5-byte entries (element
// i at byte 5 x i) and its working space, then the chain of data blocks, each
// with a 10-byte header followed by slots (a 3-byte header and the text).
// Offsets are bytes from the start of the area or of the block named;
// elements and blocks are numbered from 0. Links between blocks hold
// paragraph numbers (16-byte units) counted from the start of the area, the
// area's own start being paragraph 0, just as DOS segments would be counted
// from the store's memory block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "linestore/ByteFields.h"

constexpr int storeTableSize = 20;                     // store numbers 0 to 19
constexpr int highestElementCount = 13049;             // keeps index x 5 and the index area within 16 bits
constexpr std::int32_t highestStoreSize = 1048575;     // bytes; a store stays below 1 MiB
constexpr std::size_t paragraphSize = 16;              // the DOS allocation unit
constexpr std::size_t indexEntrySize = 5;              // one IndexEntry
constexpr std::size_t indexWorkingSpace = 256;         // after the last entry, kept for compaction
constexpr std::size_t fullBlockBytes = 65536;          // extent of a full data block
constexpr std::uint32_t fullBlockParagraphs = 4096;    // the same in paragraphs
constexpr std::uint16_t fullBlockSize = 0xFFFF;        // block size field of a full block
constexpr std::size_t blockHeaderSize = 10;            // DataBlock header; slots start here
constexpr std::size_t slotHeaderSize = 3;              // SlotHeader before each text

// IndexEntry fields.
constexpr std::size_t entryBlockField = 0;             // 8 bits: block holding the text
constexpr std::size_t entryOffsetField = 1;            // 16 bits: text offset in the block, 0 = empty
constexpr std::size_t entryLengthField = 3;            // 16 bits: text length

// DataBlock header fields.
constexpr std::size_t blockSizeField = 0;              // 16 bits: 0xFFFF, or 16 x paragraphs of a final block
constexpr std::size_t blockFreeField = 2;              // 16 bits: free bytes at the block's end
constexpr std::size_t blockNextField = 4;              // 16 bits: paragraph of the next block, 0 on the last
constexpr std::size_t blockPreviousField = 6;          // 16 bits: paragraph of the previous block (block 0: the index, 0)
constexpr std::size_t blockHolesField = 8;             // 8 bits: 1 once a hole was made in the block
constexpr std::size_t blockSpareField = 9;             // 8 bits: unused

// SlotHeader fields.
constexpr std::size_t slotStateField = 0;              // 8 bits: liveSlot or hole
constexpr std::size_t slotReferenceField = 1;          // 16 bits: live: index x 5; hole: former text length

constexpr std::uint8_t liveSlot = 0;                   // slot holds an element's text
constexpr std::uint8_t hole = 1;                       // slot's text was released

struct IndexEntry {
    std::uint8_t block = 0;
    std::uint16_t offset = 0;
    std::uint16_t length = 0;
};

struct SlotHeader {
    std::uint8_t state = liveSlot;
    std::uint16_t reference = 0;
};

inline IndexEntry readIndexEntry(const std::uint8_t* area, std::size_t index) {
    std::size_t at = index * indexEntrySize;
    return {readByte(area, at + entryBlockField), readWord(area, at + entryOffsetField),
            readWord(area, at + entryLengthField)};
}

inline void writeIndexEntry(std::uint8_t* area, std::size_t index, const IndexEntry& entry) {
    std::size_t at = index * indexEntrySize;
    writeByte(area, at + entryBlockField, entry.block);
    writeWord(area, at + entryOffsetField, entry.offset);
    writeWord(area, at + entryLengthField, entry.length);
}

inline SlotHeader readSlotHeader(const std::uint8_t* area, std::size_t at) {
    return {readByte(area, at + slotStateField), readWord(area, at + slotReferenceField)};
}

inline void writeSlotHeader(std::uint8_t* area, std::size_t at, const SlotHeader& slot) {
    writeByte(area, at + slotStateField, slot.state);
    writeWord(area, at + slotReferenceField, slot.reference);
}
