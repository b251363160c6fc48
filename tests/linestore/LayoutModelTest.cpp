// The store against the plain reference model: the same operations on both,
// and after every one the results, the outputs and the store's bytes (where
// the rules fix them) must agree. Random runs on stores of one to a few
// blocks kept full, so that compaction comes often, and the compaction
// scenarios of the other tests replayed step by step.
#include <gtest/gtest.h>

#include <random>

#include "tests/linestore/StoreBytes.h"
#include "tests/linestore/StoreTwins.h"

namespace {
struct RandomRun {
    const char* what;
    unsigned seed;
    int store;
    std::int32_t size;
    int count;
    std::size_t longest;  // texts run from 0 to this many bytes
    bool inTurn;          // elements replaced in turn, else at random
    int steps;
};

constexpr RandomRun randomRuns[] = {
    {"one final block, short texts", 1, 0, 912 + 4000, 120, 60, false, 4000},
    {"one full block", 2, 5, 1776 + 65536, 300, 700, false, 4000},
    {"two blocks and a final one", 3, 6, 1776 + 2 * 65536 + 190 * 16, 300, 3000, false, 4000},
    {"four blocks replaced in turn", 4, 7, 1776 + 4 * 65536, 300, 2000, true, 4000},
    {"texts as long as a block", 5, 19, 1776 + 3 * 65536, 300, 65530, false, 2500},
    {"many elements, short texts", 6, 1, 65536 + 20000, 13049, 40, false, 2500},
    // Long enough for blocks to be moved back to the start of their windows.
    {"a full block and a final one replaced in turn, long", 7, 2, 1776 + 65536 + 1000 * 16, 300, 600, true, 12000},
    {"a small final block replaced in turn, long", 8, 3, 416 + 30 * 16, 30, 60, true, 40000},
};

std::size_t pickLength(std::mt19937& random, std::size_t longest) {
    switch (random() % 8) {
    case 0: return 0;
    case 1: return longest - std::min<std::size_t>(longest, random() % 12);
    default: return random() % (longest + 1);
    }
}

void runRandomly(const RandomRun& run) {
    StoreTwins twins;
    std::mt19937 random(run.seed);
    ASSERT_EQ(twins.open(openInDosMemory, run.store, run.size, run.count), "");
    for (int step = 0; step < run.steps; ++step) {
        int index = run.inTurn ? step % (run.count + 1) : static_cast<int>(random() % static_cast<unsigned>(run.count + 1));
        int roll = static_cast<int>(random() % 1000);
        std::string difference;
        if (roll < 2 && step < 4000) {
            // Reopening empties the store and keeps its memory; only early,
            // so that the long runs go on long enough for their blocks to
            // reach the ends of their windows.
            difference = twins.open(openInDosMemory, run.store, run.size - static_cast<std::int32_t>(random() % 100), run.count);
        } else if (roll < 20) {
            difference = twins.put(run.store, roll < 10 ? -1 : run.count + 1, "x");
        } else if (roll < 300) {
            difference = twins.get(run.store, index, random() % 3 == 0 ? 0 : pickLength(random, run.longest));
        } else {
            difference = twins.put(run.store, index, patternText(step, pickLength(random, run.longest)));
        }
        ASSERT_EQ(difference, "") << run.what << ", step " << step;
    }
    for (int index = 0; index <= run.count; ++index) ASSERT_EQ(twins.get(run.store, index, run.longest), "") << run.what;
}
}  // namespace

TEST(LayoutModelTest, RandomOperationsKeepTheSameBytes) {
    for (const RandomRun& run : randomRuns) runRandomly(run);
}

TEST(LayoutModelTest, OpensAndRefusalsAgree) {
    StoreTwins twins;
    twins.limitMemory(200000);
    const struct {
        int action, store;
        std::int32_t size;
        int count;
    } opens[] = {{0, 1, 1000, 10}, {1, 20, 1000, 10}, {1, 1, 0, 10},  {1, 1, 300000, 10},  {1, 1, 1048576, 10},
                 {1, 1, 100, 0},   {1, 2, 150000, 13050}, {1, 2, 150000, 40}, {1, 2, 160000, 40}, {1, 2, 100000, 13049},
                 {1, 3, 20000, 10}, {1, 3, 20000, 4000}};
    for (const auto& o : opens) {
        ASSERT_EQ(twins.open(o.action, o.store, o.size, o.count), "") << o.action << " " << o.store << " " << o.size;
        ASSERT_EQ(twins.put(o.store, 3, "text"), "");
        ASSERT_EQ(twins.get(o.store, 3, 6), "");
    }
}

// The scenarios of the compaction tests: store 6 of count 300 with blocks 0
// and 1 full blocks and block 2 a final block of 190 paragraphs, filled with
// texts of 2,997 bytes (21 a full block, one the final block), then emptied
// and refilled as each scenario says.
struct Step {
    int element;
    std::size_t length;  // 0 empties the element
};

struct Scenario {
    const char* what;
    std::vector<Step> steps;
};

TEST(LayoutModelTest, CompactionScenariosKeepTheSameBytes) {
    std::vector<Step> everySecondEmptied;
    for (int e = 1; e <= 43; e += 2) everySecondEmptied.push_back({e, 0});
    std::vector<Step> fullOfHoles = everySecondEmptied;
    fullOfHoles.insert(fullOfHoles.end(), {{100, 29990}, {101, 29990}, {102, 29990}, {103, 20}});
    const Scenario scenarios[] = {
        {"stops at the first block that gains room", {{1, 0}, {22, 0}, {23, 0}, {43, 0}, {50, 6997}, {51, 10}}},
        {"failed put leaves the rest intact", {{30, 0}, {5, 20000}, {5, 5000}, {6, 2997}}},
        {"store full of holes compacts in order", fullOfHoles},
        {"the same text again moves it", {{7, 2997}, {7, 2997}, {8, 1}, {8, 65521}, {9, 0}, {10, 5000}}},
    };
    for (const Scenario& scenario : scenarios) {
        StoreTwins twins;
        ASSERT_EQ(twins.open(openInDosMemory, 6, 1776 + 2 * 65536 + 190 * 16, 300), "");
        for (int e = 1; e <= 44; ++e) ASSERT_EQ(twins.put(6, e, patternText(e, 2997)), "") << e;
        for (const Step& step : scenario.steps) {
            ASSERT_EQ(twins.put(6, step.element, patternText(step.element + 1000, step.length)), "")
                << scenario.what << ", element " << step.element;
            for (int e = 0; e <= 110; ++e) ASSERT_EQ(twins.get(6, e, 3000), "") << scenario.what << ", element " << e;
        }
    }
}
