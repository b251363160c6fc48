// The plain model of the memory-array manager: each rule carried out
// literally, on the bytes, with nothing remembered beside them but the store
// table. Offsets are bytes from the start of a store's memory unless said to
// be within a block.
#include "tests/linestore/ReferenceStore.h"

#include <algorithm>

namespace {
constexpr std::size_t paragraph = 16;
// Block starts lie this far apart, which is 4096 paragraphs.
constexpr std::size_t blockExtent = 65536;

// Words are stored low byte first.
unsigned word(const std::vector<std::uint8_t>& m, std::size_t at) { return m[at] | (m[at + 1] << 8); }

void setWord(std::vector<std::uint8_t>& m, std::size_t at, std::size_t value) {
    m[at] = static_cast<std::uint8_t>(value & 0xFF);
    m[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Block header fields, within the block.
constexpr std::size_t sizeField = 0;
// Bytes free at the block's end only; room inside holes is not counted until compaction closes
// them.
constexpr std::size_t freeField = 2;
// Links are paragraph numbers counted from the start of the store. 0 can end the chain because the
// index lies there, never a block.
constexpr std::size_t nextField = 4;
constexpr std::size_t previousField = 6;
// Set to 1 when a slot is released. Compaction leaves it set; only opening the store resets it.
constexpr std::size_t holesField = 8;
constexpr std::size_t spareField = 9;

std::size_t indexAreaBytes(int count) { return static_cast<std::size_t>(count + 1) * 5 + 256; }
// Always even and past the index area: count 10 gives 311 index bytes and 312 cleared, so the
// first block starts at paragraph 20, byte 320.
std::size_t clearedBytes(int count) { return 2 * (indexAreaBytes(count) / 2 + 1); }

// Follows from size minus free: a fresh full block gives 65535 - 65525 = 10, just past the header.
std::size_t firstFree(const std::vector<std::uint8_t>& m, std::size_t block) {
    return word(m, block + sizeField) - word(m, block + freeField);
}

// The next block's start, or 0 after the last block.
std::size_t next(const std::vector<std::uint8_t>& m, std::size_t block) {
    return word(m, block + nextField) * paragraph;
}

std::int32_t paragraphsLeft(std::size_t available) {
    return static_cast<std::int32_t>(std::min<std::size_t>(available / paragraph, 65536));
}
}  // namespace

void ReferenceStores::storeControl(int action, int storeNumber, std::int32_t& size, int count, int& result) {
    if (action != 1) {
        result = -1;
        return;
    }
    if (size == 0) {
        result = 6;
        return;
    }
    if (storeNumber < 0 || storeNumber > 19) {
        result = -1;
        return;
    }
    Descriptor& store = stores[storeNumber];
    if (size < 0 || size > 1048575) {
        // On this refusal size changes its unit, from bytes asked for to paragraphs available:
        // 200,000 bytes left are told as 12,500.
        size = paragraphsLeft(memoryAvailable);
        result = 1;
        return;
    }
    std::size_t wanted = (static_cast<std::size_t>(size) + paragraph - 1) / paragraph;
    if (store.memory.empty()) {
        if (wanted * paragraph > memoryAvailable) {
            size = paragraphsLeft(memoryAvailable);
            result = 1;
            return;
        }
        store.memory.assign(wanted * paragraph, 0);
        memoryAvailable -= wanted * paragraph;
    } else if (store.memory.size() / paragraph < wanted) {
        // A reopening cannot grow the memory. This refusal comes before the descriptor is touched,
        // so the store's elements stay reachable.
        result = 1;
        return;
    }

    store.requestedSize = size;
    // Zero slots mean closed to put and get, so a refusal from here on leaves the store closed
    // though it keeps its memory.
    store.elementSlots = 0;
    if (count < 0 || count > 13049) {
        result = 7;
        return;
    }
    std::size_t indexBytes = indexAreaBytes(count);
    std::size_t cleared = clearedBytes(count);
    std::size_t dataStart = (cleared + paragraph - 1) / paragraph;
    // The blocks are laid over all memory held, so reopening with a smaller size still uses the
    // whole first allocation.
    std::size_t held = store.memory.size() / paragraph;
    if ((size < 65536 && static_cast<std::size_t>(size) <= indexBytes) || held <= dataStart) {
        result = 7;
        return;
    }
    store.elementSlots = count + 1;
    store.firstDataBlock = dataStart;
    // Only the index is cleared; text areas keep bytes from earlier use.
    std::fill(store.memory.begin(), store.memory.begin() + static_cast<std::ptrdiff_t>(cleared), 0);

    std::size_t data = held - dataStart;
    std::size_t blocks = data / 4096 + (data % 4096 > 0 ? 1 : 0);
    std::int32_t total = 0;
    for (std::size_t n = 0; n < blocks; ++n) {
        std::size_t at = (dataStart + n * 4096) * paragraph;
        // A full block records 65,535 because 65,536 does not fit a word. A final block has at
        // least one paragraph, so taking off the 10 header bytes cannot go below zero.
        std::size_t blockSize = n < data / 4096 ? 0xFFFF : (data % 4096) * paragraph;
        setWord(store.memory, at + sizeField, blockSize);
        setWord(store.memory, at + freeField, blockSize - 10);
        setWord(store.memory, at + nextField, n + 1 < blocks ? dataStart + (n + 1) * 4096 : 0);
        setWord(store.memory, at + previousField, n == 0 ? 0 : dataStart + (n - 1) * 4096);
        store.memory[at + holesField] = 0;
        store.memory[at + spareField] = 0;
        total += static_cast<std::int32_t>(blockSize - 10);
    }
    size = total;
    result = 0;
}

void ReferenceStores::putElement(int storeNumber, int index, std::string_view text, int& result) {
    if (storeNumber < 0 || storeNumber > 19 || stores[storeNumber].elementSlots == 0) {
        result = 3;
        return;
    }
    Descriptor& store = stores[storeNumber];
    if (index < 0 || index >= store.elementSlots) {
        result = 8;
        return;
    }
    std::vector<std::uint8_t>& m = store.memory;
    std::size_t entry = static_cast<std::size_t>(index) * 5;
    // Offset 0 marks an empty element; a stored text starts at 13 or later.
    if (word(m, entry + 1) != 0) {
        std::size_t block = store.firstDataBlock * paragraph + m[entry] * blockExtent;
        std::size_t slot = block + word(m, entry + 1) - 3;
        m[slot] = 1;
        // The length replaces the back-reference so that compaction can step over the hole. It
        // must be read before the entry is cleared below.
        setWord(m, slot + 1, word(m, entry + 3));
        m[block + holesField] = 1;
        std::fill(m.begin() + static_cast<std::ptrdiff_t>(entry), m.begin() + static_cast<std::ptrdiff_t>(entry + 5), 0);
    }
    if (text.empty()) {
        result = 0;
        return;
    }
    std::size_t needed = text.size() + 3;
    // First fit along the chain. A text needing exactly the free bytes is turned away, so at least
    // one byte stays free after each placement.
    std::size_t block = store.firstDataBlock * paragraph;
    while (block != 0 && word(m, block + freeField) <= needed) block = next(m, block);
    if (block == 0 && !compact(store, needed, block)) {
        result = 10;
        return;
    }
    place(store, block, index, text);
    result = 0;
}

bool ReferenceStores::compact(Descriptor& store, std::size_t needed, std::size_t& found) {
    std::vector<std::uint8_t>& m = store.memory;
    for (std::size_t block = store.firstDataBlock * paragraph; block != 0; block = next(m, block)) {
        // Unmarked blocks have nothing to gain, and the caller has already found them too small.
        if (m[block + holesField] == 0) continue;
        std::size_t end = firstFree(m, block);
        std::size_t read = 10;
        std::size_t write = 10;
        while (read < end) {
            if (m[block + read] == 1) {
                read += 3 + word(m, block + read + 1);
                continue;
            }
            std::size_t entry = word(m, block + read + 1);
            // A live slot's header holds its entry's offset, not a length, so the length comes
            // from the index.
            std::size_t slotSize = 3 + word(m, entry + 3);
            if (read != write) {
                // Slots only move down, so copying upward reads each byte before it can be
                // overwritten, even where old and new places overlap.
                for (std::size_t k = 0; k < slotSize; ++k) m[block + write + k] = m[block + read + k];
                setWord(m, entry + 1, write + 3);
            }
            read += slotSize;
            write += slotSize;
        }
        // The room gained is recorded even when it is too little and the search goes on. With
        // 5,525 free and 7,000 needed, the next marked block is tried.
        setWord(m, block + freeField, word(m, block + sizeField) - write);
        if (word(m, block + freeField) > needed) {
            found = block;
            return true;
        }
    }
    return false;
}

// The caller must have found more free bytes than the text and its 3-byte header take.
void ReferenceStores::place(Descriptor& store, std::size_t block, int index, std::string_view text) {
    std::vector<std::uint8_t>& m = store.memory;
    std::size_t number = (block - store.firstDataBlock * paragraph) / blockExtent;
    // Taken before the free count is lowered, since the position is derived from it.
    std::size_t at = firstFree(m, block);
    std::size_t entry = static_cast<std::size_t>(index) * 5;
    m[block + at] = 0;
    // The back-reference is the entry's byte offset, 35 for element 7; compaction uses it to find
    // the entry to update.
    setWord(m, block + at + 1, entry);
    std::copy(text.begin(), text.end(), m.begin() + static_cast<std::ptrdiff_t>(block + at + 3));
    m[entry] = static_cast<std::uint8_t>(number);
    setWord(m, entry + 1, at + 3);
    setWord(m, entry + 3, text.size());
    setWord(m, block + freeField, word(m, block + freeField) - text.size() - 3);
}

void ReferenceStores::getElement(int& copiedLength, int storeNumber, int index, std::string& buffer, int& result) const {
    if (storeNumber < 0 || storeNumber > 19 || stores[storeNumber].elementSlots == 0) {
        result = 3;
        return;
    }
    const Descriptor& store = stores[storeNumber];
    if (index < 0 || index >= store.elementSlots) {
        result = 8;
        return;
    }
    const std::vector<std::uint8_t>& m = store.memory;
    std::size_t entry = static_cast<std::size_t>(index) * 5;
    std::size_t length = word(m, entry + 3);
    result = 0;
    // An empty buffer asks for the stored length, which is told uncut.
    if (buffer.empty()) {
        copiedLength = static_cast<int>(length);
        return;
    }
    std::size_t copied = std::min(length, buffer.size());
    // For an empty element this points at the first block's header, but copied is 0, so only
    // blanks are written.
    std::size_t text = store.firstDataBlock * paragraph + m[entry] * blockExtent + word(m, entry + 1);
    for (std::size_t k = 0; k < buffer.size(); ++k) buffer[k] = k < copied ? static_cast<char>(m[text + k]) : ' ';
    copiedLength = static_cast<int>(copied);
}

// Half-open byte ranges whose contents the rules fix: the cleared index, then each block up to its
// first free byte. What lies beyond may be left over from moved slots or an earlier opening.
std::vector<std::pair<std::size_t, std::size_t>> ReferenceStores::definedRanges(int storeNumber) const {
    const Descriptor& store = stores[storeNumber];
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    if (store.elementSlots == 0) return ranges;
    ranges.emplace_back(0, clearedBytes(store.elementSlots - 1));
    for (std::size_t block = store.firstDataBlock * paragraph; block != 0; block = next(store.memory, block))
        ranges.emplace_back(block, block + firstFree(store.memory, block));
    return ranges;
}
