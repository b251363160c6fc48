// The display-file line splitter fed in blocks of every size: the same
// lines, file offsets and line-end counts as from one block, and the kinds
// of line end counted as the check reports them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "displayfile/LineSplitter.h"

namespace {
struct Seen {
    std::vector<std::string> lines;
    std::vector<std::vector<std::size_t>> offsets;  // per stored byte, then the line end
    std::vector<std::size_t> starts;
    std::vector<std::size_t> feeds;  // LF bytes before each start
    LineEnds ends;
};

Seen split(std::string_view bytes, std::size_t block, std::size_t limit = std::string::npos) {
    Seen seen;
    LineSplitter splitter;
    splitter.traceOffsets = true;
    splitter.lineLimit = limit;
    DisplayLineSink sink = [&](const DisplayLine& line) {
        EXPECT_EQ(line.number, static_cast<int>(seen.lines.size()) + 1);
        seen.lines.emplace_back(line.stored);
        seen.starts.push_back(line.start);
        seen.feeds.push_back(line.lineFeedsBefore);
        std::vector<std::size_t> offsets;
        for (std::size_t k = 0; k <= line.stored.size(); ++k) offsets.push_back(line.fileOffset(k));
        seen.offsets.push_back(offsets);
    };
    for (std::size_t at = 0; at < bytes.size(); at += block) {
        std::string copy(bytes.substr(at, block));  // the block does not outlive its feed
        splitDisplayBytes(splitter, copy, sink);
    }
    finishDisplayLines(splitter, sink);
    seen.ends = splitter.ends;
    return seen;
}

void expectSame(const Seen& a, const Seen& b) {
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.offsets, b.offsets);
    EXPECT_EQ(a.starts, b.starts);
    EXPECT_EQ(a.feeds, b.feeds);
    EXPECT_EQ(a.ends.crLf, b.ends.crLf);
    EXPECT_EQ(a.ends.loneCr, b.ends.loneCr);
    EXPECT_EQ(a.ends.loneLf, b.ends.loneLf);
    EXPECT_EQ(a.ends.firstLoneLf, b.ends.firstLoneLf);
}

TEST(LineSplitter, EveryBlockSizeGivesTheLinesOfOneBlock) {
    std::mt19937 random(18);
    const char alphabet[] = {'a', 'b', ' ', '\r', '\n', '\0', '\x1a'};
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        int length = static_cast<int>(random() % 30);
        for (int k = 0; k < length; ++k) bytes.push_back(alphabet[random() % (round % 9 == 0 ? 7 : 6)]);
        SCOPED_TRACE(::testing::PrintToString(bytes));
        Seen whole = split(bytes, bytes.size() + 1);
        for (std::size_t block = 1; block <= 4; ++block) expectSame(split(bytes, block), whole);
        // Each stored byte is the file's byte at its offset; the line feeds
        // before a line are those of the bytes before its start.
        for (std::size_t n = 0; n < whole.lines.size(); ++n)
            ASSERT_EQ(whole.feeds[n], static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(whole.starts[n]), '\n')));
        for (std::size_t n = 0; n < whole.lines.size(); ++n)
            for (std::size_t k = 0; k < whole.lines[n].size(); ++k) ASSERT_EQ(bytes[whole.offsets[n][k]], whole.lines[n][k]);
        std::size_t limit = random() % 4;
        Seen cut = split(bytes, 1 + random() % 3, limit);
        for (std::size_t n = 0; n < whole.lines.size(); ++n) EXPECT_EQ(cut.lines[n], whole.lines[n].substr(0, limit));
    }
}

TEST(LineSplitter, CountsEachKindOfLineEnd) {
    struct Case {
        std::string bytes;
        int crLf, loneCr, loneLf;
        std::size_t firstLoneLf;
    };
    const Case cases[] = {
        {"A\r\nB\r\n", 2, 0, 0, std::string::npos},
        {"A\rB\r", 0, 2, 0, std::string::npos},
        {std::string("A\r\0\nB", 5), 0, 1, 0, std::string::npos},  // a NUL between keeps the pair one line end, not a CR LF
        {"A\nB\n\r", 0, 0, 2, 1},                                   // the CR after a lone LF stays in the line
        {"A\r\x1a\n", 0, 1, 0, std::string::npos},                  // nothing counts after the Ctrl-Z
    };
    for (const Case& c : cases) {
        Seen seen = split(c.bytes, 1);
        EXPECT_EQ(seen.ends.crLf, c.crLf) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(seen.ends.loneCr, c.loneCr) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(seen.ends.loneLf, c.loneLf) << ::testing::PrintToString(c.bytes);
        EXPECT_EQ(seen.ends.firstLoneLf, c.firstLoneLf) << ::testing::PrintToString(c.bytes);
    }
}
}  // namespace
