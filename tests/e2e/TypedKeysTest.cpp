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
