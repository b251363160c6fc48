// The keyed sort: the rounding of the midpoint, fixed cases whose order the
// partitioning steps decide, random arrays checked against the ordering,
// and an order that defers many ranges at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "files/KeyedSort.h"

namespace {
using Strings = std::vector<std::string>;

std::string padded(std::string name) {
    name.resize(13, ' ');
    return name;
}

TEST(KeyedSort, MidpointRoundsHalvesToEven) {
    struct Row {
        int lo, hi, middle;
    };
    const Row rows[] = {{0, 3, 2}, {0, 5, 2}, {1, 6, 4}, {0, 1, 0}, {1, 2, 2}, {2, 3, 2}, {0, 4, 2}, {3, 3, 3}};
    for (const Row& r : rows) EXPECT_EQ(roundedMiddle(r.lo, r.hi), r.middle) << r.lo << ".." << r.hi;
}

TEST(KeyedSort, SortsPaddedNamesByCharacterCode) {
    Strings names = {padded("AB.BBS"), padded(""), padded("A1.BBS"), padded("A.BBS"), padded("A-B.BBS")};
    keyedSort(names, 4, 1, 12);
    EXPECT_EQ(names, (Strings{padded(""), padded("A-B.BBS"), padded("A.BBS"), padded("A1.BBS"), padded("AB.BBS")}));

    Strings three = {padded("C.BBS"), padded("A.BBS"), padded("B.BBS")};
    keyedSort(three, 2, 1, 12);
    EXPECT_EQ(three, (Strings{padded("A.BBS"), padded("B.BBS"), padded("C.BBS")}));
}

TEST(KeyedSort, KeysAreSubstringsAndShortKeysComeFirst) {
    // Key from position 3, at most 2 characters: "" (too short), "A", "AB", "AB"...
    Strings texts = {"xxABz", "xxB", "x", "xxA", "xxABa"};
    keyedSort(texts, 4, 3, 2);
    EXPECT_EQ(texts[0], "x");
    EXPECT_EQ(texts[1], "xxA");
    EXPECT_EQ((Strings{texts[2], texts[3]}), (Strings{"xxABa", "xxABz"}));  // equal keys, as partitioned
    EXPECT_EQ(texts[4], "xxB");
}

TEST(KeyedSort, ComparesBytesUnsigned) {
    Strings texts = {"\xe9", "z", "\x7f"};
    keyedSort(texts, 2, 1, 1);
    EXPECT_EQ(texts, (Strings{"z", "\x7f", "\xe9"}));
}

TEST(KeyedSort, SortsOnlyUpToTheUpperIndex) {
    Strings texts = {"B", "A", "0"};
    keyedSort(texts, 1, 1, 1);
    EXPECT_EQ(texts, (Strings{"A", "B", "0"}));
    Strings one = {"Z", "A"};
    keyedSort(one, 0, 1, 1);
    EXPECT_EQ(one, (Strings{"Z", "A"}));
}

TEST(KeyedSort, EqualKeysEndWhereThePartitioningPutsThem) {
    // Pivot B (the rounded middle of 0..3 is 2): B1 and A2 are exchanged,
    // then 0..1 is partitioned around A, exchanging A2 and A1 again; the
    // right-hand B2, B1 are never touched. A stable sort would give B1, B2.
    Strings texts = {"B1", "A1", "B2", "A2"};
    keyedSort(texts, 3, 1, 1);
    EXPECT_EQ(texts, (Strings{"A1", "A2", "B2", "B1"}));
}

TEST(KeyedSort, RandomArraysComeOutOrderedAndComplete) {
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        int size = 1 + static_cast<int>(random() % 300);
        int keyStart = 1 + static_cast<int>(random() % 3);
        int keyLength = static_cast<int>(random() % 5);
        Strings texts;
        for (int i = 0; i < size; ++i) {
            std::string text(random() % 7, ' ');
            for (char& c : text) c = static_cast<char>('A' + random() % 4);  // many equal keys
            texts.push_back(text);
        }
        int upper = static_cast<int>(random() % static_cast<unsigned>(size));
        Strings sorted = texts;
        keyedSort(sorted, upper, keyStart, keyLength);

        auto key = [&](const std::string& t) {
            return t.size() < static_cast<std::size_t>(keyStart) ? std::string()
                                                                   : t.substr(static_cast<std::size_t>(keyStart - 1),
                                                                              static_cast<std::size_t>(keyLength));
        };
        for (int i = 0; i < upper; ++i)
            ASSERT_LE(key(sorted[static_cast<std::size_t>(i)]), key(sorted[static_cast<std::size_t>(i + 1)]))
                << "round " << round << " at " << i;
        Strings before(texts.begin(), texts.begin() + upper + 1);
        Strings after(sorted.begin(), sorted.begin() + upper + 1);
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        ASSERT_EQ(before, after) << "round " << round;
        ASSERT_TRUE(std::equal(texts.begin() + upper + 1, texts.end(), sorted.begin() + upper + 1));
    }
}

// An order in which every partition of 0..h leaves a right-hand part of two
// elements: the largest key at h and the second largest in the middle, so
// the left-hand part shrinks by two and one more range waits each time.
Strings deepOrder(int size) {
    std::vector<int> slot(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) slot[static_cast<std::size_t>(i)] = i;  // slot now at each position
    std::vector<int> value(static_cast<std::size_t>(size), -1);
    int next = size - 1;
    for (int h = size - 1; h >= 3; h -= 2) {
        int m = roundedMiddle(0, h);
        value[static_cast<std::size_t>(slot[static_cast<std::size_t>(h)])] = next--;
        value[static_cast<std::size_t>(slot[static_cast<std::size_t>(m)])] = next--;
        std::swap(slot[static_cast<std::size_t>(m)], slot[static_cast<std::size_t>(h - 1)]);
    }
    for (int& v : value)
        if (v < 0) v = next--;
    Strings texts;
    for (int v : value) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%05d", v);
        texts.emplace_back(digits);
    }
    return texts;
}

TEST(KeyedSort, ManyPendingRangesStillSort) {
    Strings texts = deepOrder(201);  // about 100 ranges pending at the deepest point
    Strings expected = texts;
    std::sort(expected.begin(), expected.end());
    keyedSort(texts, 200, 1, 5);
    EXPECT_EQ(texts, expected);
}
}  // namespace
