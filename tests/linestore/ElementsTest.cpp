// Putting and getting elements: bounds, buffers of every width, and the
// index entries, slots and block headers as they lie in the store's bytes.
// Store 3 has count 10: its index takes 320 bytes, so block 0 starts at byte
// 320 and is full; a final block of 10 paragraphs follows.
#include <gtest/gtest.h>

#include "tests/linestore/StoreBytes.h"

namespace {
constexpr std::size_t block0 = 320;
constexpr std::size_t block1 = block0 + 65536;

struct ElementsTest : ::testing::Test, StoreTableHolder {
    void SetUp() override {
        storeTable = StoreTable{};
        ASSERT_EQ(openStore(3, 320 + 65536 + 160, 10).result, 0);
    }
    static std::size_t entry(int index) { return 5u * static_cast<std::size_t>(index); }
};
}  // namespace

TEST_F(ElementsTest, IndexBoundsAndClosedStores) {
    struct Case {
        int store;
        int index;
        int result;
    };
    const Case cases[] = {
        {3, 0, 0}, {3, 10, 0}, {3, 11, 8}, {3, -1, 8},  // elements 0 to count
        {4, 1, 3}, {20, 1, 3}, {-1, 1, 3},              // never opened, outside 0 to 19
    };
    for (const Case& c : cases) {
        EXPECT_EQ(put(c.store, c.index, "text"), c.result) << c.store << "/" << c.index;
        EXPECT_EQ(get(c.store, c.index, 4).result, c.result) << c.store << "/" << c.index;
    }
}

TEST_F(ElementsTest, BuffersOfEveryWidth) {
    ASSERT_EQ(put(3, 2, "HELLO"), 0);
    struct Case {
        std::size_t width;
        int copied;
        const char* buffer;
    };
    const Case cases[] = {
        {0, 5, ""},          // nothing written, the stored length told
        {3, 3, "HEL"},       // cut to the buffer
        {5, 5, "HELLO"},     // exact
        {8, 5, "HELLO   "},  // blank-padded
    };
    for (const Case& c : cases) {
        Fetched fetched = get(3, 2, c.width);
        EXPECT_EQ(fetched.result, 0);
        EXPECT_EQ(fetched.copied, c.copied) << c.width;
        EXPECT_EQ(fetched.buffer, c.buffer) << c.width;
    }
    Fetched never = get(3, 9, 4);
    EXPECT_EQ(never.copied, 0);
    EXPECT_EQ(never.buffer, "    ");
}

TEST_F(ElementsTest, PutWritesEntrySlotAndHeader) {
    ASSERT_EQ(put(3, 7, "ABC"), 0);
    // IndexEntry: block 0, offset 13, length 3.
    EXPECT_EQ(byteAt(3, entry(7)), 0);
    EXPECT_EQ(wordAt(3, entry(7) + 1), 13);
    EXPECT_EQ(wordAt(3, entry(7) + 3), 3);
    // SlotHeader at offset 10: live, back-reference 7 x 5; then the text.
    EXPECT_EQ(byteAt(3, block0 + 10), 0);
    EXPECT_EQ(wordAt(3, block0 + 11), 35);
    EXPECT_EQ(std::string(lineStoreBytes(storeTable, 3).begin() + block0 + 13, lineStoreBytes(storeTable, 3).begin() + block0 + 16), "ABC");
    EXPECT_EQ(wordAt(3, block0 + 2), 65525 - 6);
    EXPECT_EQ(byteAt(3, block0 + 8), 0);
}

TEST_F(ElementsTest, ReplacingLeavesAHoleEvenForTheSameText) {
    ASSERT_EQ(put(3, 7, "ABC"), 0);
    ASSERT_EQ(put(3, 7, "ABC"), 0);
    // The old slot is a hole recording the old length; the block is marked.
    EXPECT_EQ(byteAt(3, block0 + 10), 1);
    EXPECT_EQ(wordAt(3, block0 + 11), 3);
    EXPECT_EQ(byteAt(3, block0 + 8), 1);
    EXPECT_EQ(wordAt(3, entry(7) + 1), 19);
    EXPECT_EQ(wordAt(3, block0 + 2), 65525 - 12);
    EXPECT_EQ(get(3, 7, 3).buffer, "ABC");
}

TEST_F(ElementsTest, EmptyTextEmptiesTheElement) {
    ASSERT_EQ(put(3, 4, "gone"), 0);
    ASSERT_EQ(put(3, 4, ""), 0);
    for (std::size_t at = 0; at < 5; ++at) EXPECT_EQ(byteAt(3, entry(4) + at), 0);
    EXPECT_EQ(byteAt(3, block0 + 10), 1);
    EXPECT_EQ(wordAt(3, block0 + 2), 65525 - 7);  // no space taken by the empty text
    Fetched fetched = get(3, 4, 6);
    EXPECT_EQ(fetched.copied, 0);
    EXPECT_EQ(fetched.buffer, "      ");
    EXPECT_EQ(get(3, 4, 0).copied, 0);
}

TEST_F(ElementsTest, EveryByteValueRoundTrips) {
    std::string all(256, '\0');
    for (int b = 0; b < 256; ++b) all[static_cast<std::size_t>(b)] = static_cast<char>(b);
    ASSERT_EQ(put(3, 0, all), 0);
    ASSERT_EQ(put(3, 10, patternText(10, 1000)), 0);
    EXPECT_EQ(get(3, 0, 256).buffer, all);
    EXPECT_EQ(get(3, 10, 1000).buffer, patternText(10, 1000));
}

TEST_F(ElementsTest, TextNeedingExactlyTheFreeBytesGoesToTheNextBlock) {
    // Block 0 offers 65,525; a text of 65,522 needs that many and is turned
    // away, the final block (150 free) cannot take it either.
    EXPECT_EQ(put(3, 1, std::string(65522, 'a')), 10);
    EXPECT_EQ(get(3, 1, 1).copied, 0);
    ASSERT_EQ(put(3, 1, std::string(65521, 'a')), 0);
    EXPECT_EQ(byteAt(3, entry(1)), 0);
    EXPECT_EQ(wordAt(3, block0 + 2), 1);

    // In the final block: 150 free, so 147 bytes are refused, 146 fit.
    ASSERT_EQ(put(3, 2, std::string(146, 'b')), 0);
    EXPECT_EQ(byteAt(3, entry(2)), 1);
    EXPECT_EQ(wordAt(3, block1 + 2), 1);
    EXPECT_EQ(get(3, 2, 146).buffer, std::string(146, 'b'));
}

TEST_F(ElementsTest, TheLongestTextFillsAnEmptyFullBlock) {
    EXPECT_EQ(put(3, 1, std::string(65521, 'z')), 0);
    EXPECT_EQ(put(3, 2, std::string(65522, 'z')), 10);
    EXPECT_EQ(put(3, 3, std::string(70000, 'z')), 10);
    EXPECT_EQ(get(3, 1, 65521).buffer, std::string(65521, 'z'));
}
