// Interrupts and resizes through the whole program: Ctrl-C, Ctrl-\, SIGTERM
// and SIGHUP at every prompt and while lines scroll, a hang-up of the terminal,
// and a terminal resized while lines scroll. The program must end with exit
// status 0 and give the terminal back exactly as it found it.
#include <signal.h>

#include <string>
#include <tuple>

#include "tests/e2e/FailureFixture.h"
#include "viewer/Pager.h"

namespace {

enum class Interrupt { ctrlC, ctrlBackslash, terminate, hangUpSignal };

std::string stageName(Stage stage) {
    switch (stage) {
        case Stage::startPrompt: return "AtStartPrompt";
        case Stage::pausePrompt: return "AtPausePrompt";
        case Stage::endOfFilePrompt: return "AtEndOfFile";
        case Stage::scrolling: return "WhileScrolling";
    }
    return "";
}

std::string interruptName(Interrupt interrupt) {
    switch (interrupt) {
        case Interrupt::ctrlC: return "CtrlC";
        case Interrupt::ctrlBackslash: return "CtrlBackslash";
        case Interrupt::terminate: return "Sigterm";
        case Interrupt::hangUpSignal: return "Sighup";
    }
    return "";
}

}  // namespace

class InterruptTest : public FailureTest, public ::testing::WithParamInterface<std::tuple<Stage, Interrupt>> {
protected:
    void startTwoFiles() {
        writeNumberedLines("A.BBS", 60);
        writeNumberedLines("B.BBS", 5);
        start({"*.BBS"});
    }
};

TEST_P(InterruptTest, GivesTheTerminalBack) {
    auto [stage, interrupt] = GetParam();
    startTwoFiles();
    ASSERT_NO_FATAL_FAILURE(goTo(stage));
    switch (interrupt) {
        // The terminal turns these keys into SIGINT and SIGQUIT.
        case Interrupt::ctrlC: session.send("\x03"); break;
        case Interrupt::ctrlBackslash: session.send("\x1c"); break;
        case Interrupt::terminate: session.signal(SIGTERM); break;
        case Interrupt::hangUpSignal: session.signal(SIGHUP); break;
    }
    expectTerminalGivenBack();
    EXPECT_EQ(session.exitSignal(), 0);
}

INSTANTIATE_TEST_SUITE_P(Failures, InterruptTest,
                         ::testing::Combine(::testing::Values(Stage::startPrompt, Stage::pausePrompt,
                                                              Stage::endOfFilePrompt, Stage::scrolling),
                                            ::testing::Values(Interrupt::ctrlC, Interrupt::ctrlBackslash,
                                                              Interrupt::terminate, Interrupt::hangUpSignal)),
                         [](const auto& testCase) {
                             return stageName(std::get<0>(testCase.param)) +
                                    interruptName(std::get<1>(testCase.param));
                         });

TEST_F(FailureTest, TerminalHungUpWhileScrollingEndsTheProgram) {
    writeNumberedLines("A.BBS", 60);
    writeNumberedLines("B.BBS", 5);
    start({"*.BBS"});
    ASSERT_NO_FATAL_FAILURE(goTo(Stage::scrolling));
    // Nothing can be read back any more; the program must still end, at once.
    session.hangUp();
    ASSERT_TRUE(session.waitForExit(timeout));
    EXPECT_EQ(session.exitStatus(), 0) << "ended by signal " << session.exitSignal();
}

TEST_F(FailureTest, TerminalResizedWhileScrollingIsRepainted) {
    writeNumberedLines("A.BBS", 300);
    start({"A.BBS"});
    ASSERT_TRUE(waitForRowText(10, "Strike any key to begin")) << screenDump();
    session.send(" ");
    ASSERT_TRUE(waitForRowText(24, "[C]ontinue, [N]onstop")) << screenDump();
    session.send("1");
    ASSERT_TRUE(waitForAnyRow("line 26 ")) << screenDump();

    // After each resize the terminal is wiped here, so only a full repaint
    // by the program can bring the status bar back.
    auto resizeAndWipe = [&](int rows, int columns) {
        session.resize(rows, columns);
        session.terminal().write("\x1b[r\x1b[H\x1b[2J");
    };
    resizeAndWipe(30, 100);
    ASSERT_TRUE(waitForRowStart(25, statusBar)) << screenDump();
    // Smaller than the program's screen: the last row says so, and the
    // program waits for the terminal to grow again.
    resizeAndWipe(24, 80);
    ASSERT_TRUE(waitForRowStart(24, "Terminal too small: make it at least 80x25 to go on (Ctrl-C ends)")) << screenDump();
    resizeAndWipe(25, 80);
    ASSERT_TRUE(waitForRowStart(25, statusBar)) << screenDump();
    EXPECT_FALSE(session.exited());

    session.send("9n");  // full speed, nonstop to the end
    ASSERT_TRUE(waitForRowStart(25, lastFileBar)) << screenDump();
    EXPECT_EQ(session.rowText(23).rfind("line 300 ", 0), 0u) << screenDump();
    session.send("x");
    expectTerminalGivenBack();
}

// Started larger than the usual screen, then shrunk: the prompts would be
// below the bottom, so the notice stands there until the terminal grows;
// and Ctrl-C while it waits leaves the prompt on a fresh line.
TEST_F(FailureTest, ShrunkBelowTheScreenWaitsForTheTerminalToGrow) {
    writeNumberedLines("A.BBS", 100);
    session.spawn({TINTSHOW_BINARY, "A.BBS"}, 40, 80, {{"TERM", "xterm-256color"}, {"NO_COLOR", ""}},
                  directory.string());
    ASSERT_TRUE(waitForRowText(10, "Strike any key to begin")) << screenDump();
    session.resize(25, 80);
    ASSERT_TRUE(waitForRowStart(25, "Terminal too small: make it at least 80x40 to go on (Ctrl-C ends)")) << screenDump();
    session.resize(40, 80);
    ASSERT_TRUE(waitForRowStart(40, statusBar)) << screenDump();
    ASSERT_TRUE(waitForRowText(10, "Strike any key to begin")) << screenDump();
    session.send(" ");
    ASSERT_TRUE(waitForRowText(39, "[C]ontinue, [N]onstop")) << screenDump();
    session.resize(25, 80);
    ASSERT_TRUE(waitForRowStart(25, "Terminal too small: make it at least 80x40 to go on (Ctrl-C ends)")) << screenDump();
    session.send("\x03");
    expectTerminalGivenBack();
}
