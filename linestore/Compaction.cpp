// Lazy compaction: only blocks marked as having had holes are visited, in
// chain order (and only those with a hole since their last compaction, as
// compacting any other moves nothing), and the walk stops at the first that
// then has enough room. A block ends as the rules have it, its live slots
// slid down over the holes in their order; here the runs of live slots
// between holes move as wholes, and the largest run stays where it lies in
// the window while the block's origin slides up under it. Offsets within a
// block count from the block's start.
#include <algorithm>
#include <bit>
#include <cstring>

#include "linestore/BlockChain.h"

namespace {
// Run k of a block: the live slots after hole k - 1 (or from offset 10) up
// to hole k (or the first free byte), with the hole bytes before it.
struct Run {
    std::size_t from = 0;
    std::size_t length = 0;
    std::size_t removedBefore = 0;
};

Run runOf(const BlockState& block, std::size_t firstFree, const std::uint32_t* holes, std::size_t k,
          std::size_t removedBefore) {
    std::size_t from = k == 0 ? blockHeaderSize : holeOffset(holes[k - 1]) + holeSlotSize(holes[k - 1]);
    std::size_t end = k < block.holeCount ? holeOffset(holes[k]) : firstFree;
    return {from, end - from, removedBefore};
}

// Moves a run to its offset after compaction, from the window position
// under the old origin to that under the new one, and (when `repoint`)
// gives each of its elements its text's new place.
void moveRun(StoreDescriptor& store, const BlockState& block, std::size_t oldOrigin, const Run& run, bool repoint) {
    std::uint8_t* window = store.windowBytes.get();
    std::size_t source = block.window + oldOrigin + run.from;
    std::size_t target = block.at(run.from - run.removedBefore);
    if (run.length == 0) return;
    if (source != target) std::memmove(window + target, window + source, run.length);
    if (!repoint) return;
    for (std::size_t at = target; at < target + run.length;) {
        SlotHeader slot = readSlotHeader(window, at);
        ElementPlace& place = store.places[slot.reference / indexEntrySize];
        place.text = block.placeOf(at + slotHeaderSize);
        at += slotHeaderSize + place.length;
    }
}

// Holes are listed as made, often in block order already (the oldest
// texts go first).
void sortHoles(std::uint32_t* holes, std::size_t count) {
    if (!std::is_sorted(holes, holes + count)) std::sort(holes, holes + count);
}

void compactBlock(StoreDescriptor& store, int number) {
    BlockState& block = store.blocks[number];
    std::uint32_t* holes = store.holes.get() + static_cast<std::size_t>(number) * mostHolesPerBlock;
    sortHoles(holes, block.holeCount);
    std::size_t end = firstFree(store, number);

    std::size_t kept = 0;
    std::size_t keptLength = 0;
    std::size_t keptRemoved = 0;
    std::size_t removed = 0;
    for (std::size_t k = 0; k <= block.holeCount; ++k) {
        Run run = runOf(block, end, holes, k, removed);
        if (run.length > keptLength) {
            kept = k;
            keptLength = run.length;
            keptRemoved = removed;
        }
        if (k < block.holeCount) removed += holeSlotSize(holes[k]);
    }

    std::size_t oldOrigin = block.origin;
    bool slides = oldOrigin + keptRemoved + block.extent <= windowBytesPerBlock;
    // Without room above it in the window the block goes back to the start,
    // and the base goes with the kept run.
    block.origin = slides ? static_cast<std::uint32_t>(oldOrigin + keptRemoved) : 0;
    if (!slides) {
        Run keptRun = runOf(block, end, holes, kept, keptRemoved);
        std::size_t from = block.window + oldOrigin + keptRun.from;
        block.base = block.base - static_cast<std::uint32_t>(from - block.at(keptRun.from - keptRemoved));
    }

    // Runs past the kept one (all of them when back at the start) move
    // down, so the nearest goes first; runs before it move up, the nearest
    // first as well.
    removed = 0;
    for (std::size_t k = 0; k <= block.holeCount; ++k) {
        if (!slides || k > kept) moveRun(store, block, oldOrigin, runOf(block, end, holes, k, removed), k != kept);
        if (k < block.holeCount) removed += holeSlotSize(holes[k]);
    }
    if (slides) {
        std::size_t before = keptRemoved;
        for (std::size_t k = kept; k-- > 0;) {
            before -= holeSlotSize(holes[k]);
            moveRun(store, block, oldOrigin, runOf(block, end, holes, k, before), true);
        }
    }

    store.freeBytes[number] = static_cast<std::uint16_t>(store.freeBytes[number] + removed);
    block.holeCount = 0;
    store.blocksWithHoles &= ~(1u << number);
}
}  // namespace

int compactForRoom(StoreDescriptor& store, std::size_t needed) {
    // Only these can gain room: every other block was too full for the
    // first fit, and compacting it would change nothing.
    for (std::uint32_t pending = store.blocksWithHoles; pending != 0; pending &= pending - 1) {
        int number = std::countr_zero(pending);
        compactBlock(store, number);
        if (store.freeBytes[number] > needed) return number;
    }
    return -1;
}
