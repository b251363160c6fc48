// Keys as a fast typist or a paste sends them, through the whole program on
// a pseudo-terminal: none of these may quit, each starts the first file
// from the start prompt and the session goes on to its END OF FILE bar.
#include <string>

#include "tests/e2e/FailureFixture.h"
#include "viewer/Pager.h"

namespace {
struct TypedCase {
    const char* name;
    const char* bytes;
};

class TypedAtStartTest : public FailureTest, public ::testing::WithParamInterface<TypedCase> {};
}  // namespace

TEST_P(TypedAtStartTest, StartsTheFileAndQuitsNothing) {
    writeNumberedLines("A.BBS", 60);
    writeNumberedLines("B.BBS", 3);
    start({"*.BBS"});
    ASSERT_TRUE(waitForRowText(10, "Strike any key to begin")) << screenDump();
    session.send(GetParam().bytes);
    ASSERT_TRUE(waitForRowText(24, "[C]ontinue, [N]onstop, [P]rev, [S]top")) << screenDump();
    session.send("n");
    ASSERT_TRUE(waitForRowStart(25, nextFileBar)) << screenDump();
    session.send("\x1b");
    expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedAtStartTest,
                         ::testing::Values(TypedCase{"SpaceAndEscTogether", " \x1b"},  // the Esc is typed ahead
                                           TypedCase{"AltX", "\x1bx"},                  // Alt combinations
                                           TypedCase{"AltQ", "\x1bq"},                  //
                                           TypedCase{"LeftArrowGlyph", "\xe2\x86\x90"}, // the glyph of 27
                                           TypedCase{"NoteGlyph", "\xe2\x99\xaa"}),     // the glyph of 13
                         [](const ::testing::TestParamInfo<TypedCase>& p) { return std::string(p.param.name); });

namespace {
struct PagerKeyCase {
    const char* name;
    const char* bytes;
    bool back;  // a page back, else on
};

class PagerKeyTest : public FailureTest, public ::testing::WithParamInterface<PagerKeyCase> {};
}  // namespace

// At the pause prompt a pager's keys act as C and P; at END OF FILE they
// are keys like any other and leave the file.
TEST_P(PagerKeyTest, ActAtThePausePromptOnly) {
    writeNumberedLines("A.BBS", 60);
    writeNumberedLines("B.BBS", 3);
    start({"*.BBS"});
    goTo(Stage::pausePrompt);
    session.send(" ");  // on to the second pause, after line 48
    ASSERT_TRUE(waitForRowStart(24, "line 48 [C]ontinue")) << screenDump();
    session.send(GetParam().bytes);
    if (GetParam().back) {
        ASSERT_TRUE(waitForRowStart(24, "line 24 [C]ontinue")) << screenDump();
        EXPECT_TRUE(waitForRowStart(1, "line 1 ")) << screenDump();
    } else {
        ASSERT_TRUE(waitForRowStart(25, nextFileBar)) << screenDump();
        EXPECT_TRUE(waitForRowStart(23, "line 60")) << screenDump();
        session.send(GetParam().bytes);
        ASSERT_TRUE(waitForRowText(3, "Current file: B.BBS")) << screenDump();
    }
    session.send("\x1b");
    expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(Keys, PagerKeyTest,
                         ::testing::Values(PagerKeyCase{"PageDown", "\x1b[6~", false},
                                           PagerKeyCase{"Down", "\x1b[B", false},
                                           PagerKeyCase{"DownInApplicationMode", "\x1bOB", false},
                                           PagerKeyCase{"PageUp", "\x1b[5~", true},
                                           PagerKeyCase{"Up", "\x1b[A", true}),
                         [](const ::testing::TestParamInfo<PagerKeyCase>& p) { return std::string(p.param.name); });

// --quick: each file's first page at once, with no start prompt to answer
// and no wait after the banner for a single file.
TEST_F(FailureTest, QuickShowsEachFileWithoutItsStartPrompt) {
    writeNumberedLines("A.BBS", 60);
    writeNumberedLines("B.BBS", 3);
    start({"--quick", "*.BBS"});
    ASSERT_TRUE(waitForRowText(24, "[C]ontinue, [N]onstop, [P]rev, [S]top")) << screenDump();
    EXPECT_EQ(session.rowText(1).rfind("line 1 ", 0), 0u) << screenDump();
    session.send("n");
    ASSERT_TRUE(waitForRowStart(25, nextFileBar)) << screenDump();
    session.send(" ");
    ASSERT_TRUE(waitForRowStart(25, lastFileBar)) << screenDump();
    EXPECT_EQ(session.rowText(1).rfind("line 1 ", 0), 0u) << screenDump();
    EXPECT_EQ(screenDump().find("Strike any key"), std::string::npos) << screenDump();
    session.send("x");
    expectTerminalGivenBack();
}
