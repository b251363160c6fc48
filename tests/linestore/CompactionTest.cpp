// Compaction of a full store with holes: blocks are visited in chain order,
// only marked ones, each compacted in place, stopping at the first that gains
// room. Store 6 has count 300 (index 1,776 bytes): blocks 0 and 1 are full
// blocks, block 2 a final block of 190 paragraphs (3,030 free). Texts of
// 2,997 bytes take 3,000-byte slots: 21 fit a full block, one the final.
#include <gtest/gtest.h>

#include "tests/linestore/StoreBytes.h"

namespace {
constexpr std::size_t block0 = 1776;
constexpr std::size_t block1 = block0 + 65536;
constexpr std::size_t block2 = block1 + 65536;
constexpr std::size_t slotText = 2997;

struct CompactionTest : ::testing::Test, StoreTableHolder {
    void SetUp() override {
        storeTable = StoreTable{};
        ASSERT_EQ(openStore(6, 1776 + 2 * 65536 + 190 * 16, 300).result, 0);
        // Elements 1-21 in block 0, 22-42 in block 1, 43 in block 2.
        for (int e = 1; e <= 43; ++e) ASSERT_EQ(put(6, e, patternText(e, slotText)), 0) << e;
        ASSERT_EQ(byteAt(6, 5 * 43), 2);
        // Full, and no block has a hole yet.
        EXPECT_EQ(put(6, 44, patternText(44, slotText)), 10);
    }
    std::uint16_t offsetOf(int e) { return wordAt(6, 5u * static_cast<std::size_t>(e) + 1); }
    void expectIntact(int e) {
        EXPECT_EQ(get(6, e, slotText).buffer, patternText(e, slotText)) << "element " << e;
    }
};
}  // namespace

TEST_F(CompactionTest, StopsAtTheFirstBlockThatGainsRoom) {
    ASSERT_EQ(put(6, 1, ""), 0);   // block 0 would gain 3,000
    ASSERT_EQ(put(6, 22, ""), 0);  // block 1 would gain 6,000
    ASSERT_EQ(put(6, 23, ""), 0);
    ASSERT_EQ(put(6, 43, ""), 0);  // block 2 is marked too
    ASSERT_EQ(offsetOf(2), 3013);

    ASSERT_EQ(put(6, 50, patternText(50, 6997)), 0);  // needs 7,000

    // Block 0 was compacted but had too little room; its mark stays.
    EXPECT_EQ(offsetOf(2), 13);
    EXPECT_EQ(offsetOf(21), 13 + 19 * 3000);
    EXPECT_EQ(wordAt(6, block0 + 2), 2525 + 3000);
    EXPECT_EQ(byteAt(6, block0 + 8), 1);
    // Block 1 gained 8,525 and took the text after its moved slots.
    EXPECT_EQ(offsetOf(24), 13);
    EXPECT_EQ(byteAt(6, 5 * 50), 1);
    EXPECT_EQ(offsetOf(50), 10 + 19 * 3000 + 3);
    EXPECT_EQ(wordAt(6, block1 + 2), 8525 - 7000);
    // Block 2 was never reached: its hole is still there.
    EXPECT_EQ(byteAt(6, block2 + 10), 1);
    EXPECT_EQ(wordAt(6, block2 + 11), slotText);
    EXPECT_EQ(wordAt(6, block2 + 2), 30);

    for (int e = 2; e <= 21; ++e) expectIntact(e);
    for (int e = 24; e <= 42; ++e) expectIntact(e);
    EXPECT_EQ(get(6, 50, 6997).buffer, patternText(50, 6997));
}

TEST_F(CompactionTest, FailedPutLeavesItsElementEmptyAndTheRestIntact) {
    ASSERT_EQ(put(6, 30, ""), 0);
    // Element 5's own old text is released first; even so no block can gain
    // 20,003 bytes, so every marked block is compacted and the put fails.
    EXPECT_EQ(put(6, 5, patternText(5, 20000)), 10);
    Fetched failed = get(6, 5, 10);
    EXPECT_EQ(failed.copied, 0);
    EXPECT_EQ(failed.buffer, std::string(10, ' '));
    EXPECT_EQ(wordAt(6, block0 + 2), 2525 + 3000);
    EXPECT_EQ(wordAt(6, block1 + 2), 2525 + 3000);
    for (int e = 1; e <= 43; ++e)
        if (e != 5 && e != 30) expectIntact(e);

    // The store stays usable: the room that compaction made is taken.
    ASSERT_EQ(put(6, 5, patternText(5, 5000)), 0);
    EXPECT_EQ(byteAt(6, 5 * 5), 0);
    EXPECT_EQ(get(6, 5, 5000).buffer, patternText(5, 5000));
}

TEST_F(CompactionTest, StoreFullOfHolesCompactsInOrder) {
    // Every second element emptied: each full block would gain 30,000.
    for (int e = 1; e <= 43; e += 2) ASSERT_EQ(put(6, e, ""), 0);
    // Two land in blocks 0 and 1 as each is compacted in turn; the third
    // finds no block with room, the final one included.
    ASSERT_EQ(put(6, 100, patternText(100, 29990)), 0);
    EXPECT_EQ(byteAt(6, 5 * 100), 0);
    EXPECT_EQ(wordAt(6, block1 + 2), 2525);
    ASSERT_EQ(put(6, 101, patternText(101, 29990)), 0);
    EXPECT_EQ(byteAt(6, 5 * 101), 1);
    EXPECT_EQ(put(6, 102, patternText(102, 29990)), 10);
    EXPECT_EQ(wordAt(6, block2 + 2), 3030);
    for (int e = 2; e <= 42; e += 2) expectIntact(e);
    EXPECT_EQ(get(6, 100, 29990).buffer, patternText(100, 29990));
    EXPECT_EQ(get(6, 101, 29990).buffer, patternText(101, 29990));
}
