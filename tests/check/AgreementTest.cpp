// The check and the viewer read the codes alike, in every line dialect. For
// random lines: every byte the check places as shown (text and codes shown
// as written) is on the screen where it says after the interpreter rendered
// the line, and no lead byte that it reads as part of a code is there. The loader and the check split
// a file into the same lines.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "check/FileText.h"
#include "check/LineLayout.h"
#include "codes/WildcatScanner.h"
#include "tests/check/AgreementModel.h"
#include "viewer/Loader.h"

namespace {
TEST(AgreementTest, ShownAtsAreWhereTheCheckPlacesThem) {
    std::mt19937 random(1995);
    for (int round = 0; round < 2000; ++round) {
        std::string line = agreement::randomLine(random);
        SCOPED_TRACE(line);
        for (codes::Dialect dialect : agreement::lineDialects) {
            std::string broken = agreement::disagreement(line, dialect);
            ASSERT_EQ(broken, "") << codes::dialectName(dialect);
        }
    }
}

TEST(AgreementTest, TheLoaderAndTheCheckSplitLinesAlike) {
    std::mt19937 random(162);
    const char alphabet[] = {'a', '\r', '\n', '\0', '\x1a', ' '};
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        int length = static_cast<int>(random() % 24);
        for (int k = 0; k < length; ++k) bytes.push_back(alphabet[random() % (round % 50 == 0 ? 6 : 5)]);
        SCOPED_TRACE(::testing::PrintToString(bytes));
        std::vector<std::string> ours;
        check::FileText file(bytes);
        check::forEachViewerLine(file, [&](const check::ViewerLine& line) {
            ours.emplace_back(line.stored);
            for (std::size_t k = 0; k < line.stored.size(); ++k) ASSERT_EQ(bytes[line.fileOffset(k)], line.stored[k]);
        });
        EXPECT_EQ(ours, splitDisplayLines(bytes));
    }
}
}  // namespace
