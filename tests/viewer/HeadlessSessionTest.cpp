// The headless session: the viewer run on its own clock with scripted keys,
// and the screens it waited on, each with its reason.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/viewer/DisplayFiles.h"
#include "tests/viewer/ViewerFixture.h"
#include "viewer/Driver.h"
#include "viewer/HeadlessSession.h"
#include "viewer/ViewerSession.h"

using namespace std::chrono_literals;

namespace {
class HeadlessSessionTest : public ::testing::Test {
protected:
    HeadlessSessionTest() {
        writeDisplayFile("ONE.BBS", {"a@PAUSE@b", "c@ENTER@d", "e"});
    }
    static HeadlessRun runOne(const HeadlessScript& script, const WaitObserver& observer = {}) {
        return runHeadless([](ViewerSession& session) { runViewer(session, "ONE.BBS"); }, script, observer);
    }
    static std::string rowOf(const TextScreen& screen, int row) {
        std::string text = screen.rowText(row);
        return text.erase(text.find_last_not_of(' ') + 1);
    }
    ScratchDirectory scratch;
};

TEST_F(HeadlessSessionTest, RecordsEachWaitWithItsReasonOnItsOwnClock) {
    HeadlessScript script;
    script.otherwise = enterKey;
    HeadlessRun run = runOne(script);
    EXPECT_FALSE(run.scriptEnded);
    std::vector<WaitReason> reasons;
    for (const WaitedScreen& w : run.waits) reasons.push_back(w.reason);
    EXPECT_EQ(reasons, (std::vector<WaitReason>{WaitReason::startPrompt, WaitReason::pauseCode,
                                                 WaitReason::enterCode, WaitReason::endOfFile}));
    ASSERT_EQ(run.waits.size(), 4u);
    const WaitedScreen& pause = run.waits[1];
    EXPECT_EQ(pause.file, "ONE.BBS");
    EXPECT_EQ(pause.line, 1);
    EXPECT_EQ(rowOf(pause.screen, 1), "a[C]ontinue, [N]onstop, [P]rev, [S]top");
    EXPECT_EQ(run.waits[2].line, 2);
    EXPECT_EQ(rowOf(run.waits[3].screen, 3), "e");
    // The one-match pause of two seconds (counted in tenths) passed on the session's clock.
    EXPECT_GE(run.clock, 1900ms);
}

TEST_F(HeadlessSessionTest, EndsAtTheFirstWaitTheScriptCannotAnswer) {
    HeadlessScript script;
    // One key answers the start prompt only, so the pause goes unanswered. The observer sees both
    // waits while run.waits stays empty.
    script.answers = {charKey(' ')};
    std::vector<WaitReason> seen;
    HeadlessRun run = runOne(script, [&](const WaitedScreen& w) { seen.push_back(w.reason); });
    EXPECT_TRUE(run.scriptEnded);
    EXPECT_TRUE(run.waits.empty());
    EXPECT_EQ(seen, (std::vector<WaitReason>{WaitReason::startPrompt, WaitReason::pauseCode}));
    EXPECT_EQ(rowOf(run.last, 1), "a[C]ontinue, [N]onstop, [P]rev, [S]top");
}
}  // namespace

// Each run has its own session: a second run of the DOS form in the same
// process shows what the first showed, bar for bar (the first file of two
// ends with the next-file bar, however the run before ended).
TEST(HeadlessSessions, TwoRunsInOneProcessShowTheSameScreens) {
    ScratchDirectory scratch;
    writeDisplayFile("A.BBS", {"first"});
    writeDisplayFile("B.BBS", {"second"});
    HeadlessScript script;
    script.otherwise = enterKey;
    auto run = [&] { return runHeadless([](ViewerSession& session) { runViewer(session, "*.BBS"); }, script); };
    HeadlessRun first = run();
    HeadlessRun second = run();
    ASSERT_EQ(first.waits.size(), second.waits.size());
    for (std::size_t i = 0; i < first.waits.size(); ++i) {
        EXPECT_EQ(first.waits[i].reason, second.waits[i].reason) << i;
        EXPECT_EQ(first.waits[i].file, second.waits[i].file) << i;
        for (int r = 1; r <= 25; ++r) EXPECT_EQ(first.waits[i].screen.row(r), second.waits[i].screen.row(r)) << i << " row " << r;
    }
    std::vector<std::string> bars;
    for (const WaitedScreen& w : second.waits)
        if (w.reason == WaitReason::endOfFile) bars.push_back(w.screen.rowText(25));
    EXPECT_EQ(bars, (std::vector<std::string>{std::string(nextFileBar), std::string(lastFileBar)}));
}
