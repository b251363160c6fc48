// The modem pace on a stepped clock: when each byte of a line is shown at
// 2400 and at 115200 bits a second, what a colour and the line end cost,
// that an unpaced line is written at once, the codes of a line as the
// interpreter paces them, and keys typed mid-line in the pager.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "tests/support/FakeHost.h"
#include "tests/viewer/DisplayFiles.h"
#include "tests/viewer/ViewerFixture.h"
#include "viewer/Interpreter.h"
#include "viewer/Loader.h"
#include "viewer/Pager.h"
#include "viewer/Scrolling.h"
#include "viewer/LinePace.h"

using namespace std::chrono_literals;

namespace {
// Every presentation with the clock's time and the first row's text.
class TimelinePresenter : public Presenter {
public:
    explicit TimelinePresenter(FakeClock& clock) : clock_(clock) {}
    struct Frame {
        std::chrono::nanoseconds at;
        std::string row;  // the first row
        TextScreen screen;
    };
    std::vector<Frame> frames;
    void present(const TextScreen& screen) override { frames.push_back({clock_.now, screen.rowText(1), screen}); }
    void bell() override {}
    void tone(int, std::chrono::milliseconds) override {}

    // When the row first showed `shown` (its first bytes) followed by blanks only.
    std::chrono::nanoseconds firstShowing(std::size_t shownBytes, const std::string& text) const {
        std::string expected = text.substr(0, shownBytes) + std::string(80 - shownBytes, ' ');
        for (const Frame& f : frames)
            if (f.row == expected) return f.at;
        return std::chrono::nanoseconds::min();
    }
    // When `row` first began with `text`.
    std::chrono::nanoseconds firstWith(int row, const std::string& text) const {
        for (const Frame& f : frames)
            if (f.screen.rowText(row).rfind(text, 0) == 0) return f.at;
        return std::chrono::nanoseconds::min();
    }

private:
    FakeClock& clock_;
};

class LinePaceTest : public ::testing::Test {
protected:
    LinePaceTest() { fake.host.presenter = &timeline; }
    FakeHost fake;
    TimelinePresenter timeline{fake.clock};
};

TEST_F(LinePaceTest, At2400EachByteIsShownWhenItHasArrived) {
    const std::string text = "Welcome,caller!";  // no blank: each byte changes the row
    LinePace pace(2400);
    std::chrono::nanoseconds began = fake.clock.now;
    pace.start(began);
    writePaced(fake.host, fake.screen(), pace, text);
    for (std::size_t k = 1; k <= text.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(timeline.firstShowing(k, text) - began, byteArrival(2400, static_cast<std::int64_t>(k)));
    }
    EXPECT_EQ(byteArrival(2400, 3), 12'500'000ns);
    EXPECT_EQ(byteArrival(2400, 1), 4'166'667ns);  // 3 * 10 / 2400 s
    // The line end's two bytes follow the last one.
    pace.count(lineEndBytes);
    waitForLine(fake.host, pace);
    EXPECT_EQ(fake.clock.now - began, byteArrival(2400, static_cast<std::int64_t>(text.size()) + 2));
}

TEST_F(LinePaceTest, AColourTakesTheTimeOfItsEscapeSequence) {
    LinePace pace(1200);
    std::chrono::nanoseconds began = fake.clock.now;
    pace.start(began);
    writePaced(fake.host, fake.screen(), pace, "A");
    pace.count(colourBytes(makeAttribute(15, 1)));
    writePaced(fake.host, fake.screen(), pace, "B");
    EXPECT_EQ(timeline.firstShowing(2, "AB") - began, byteArrival(1200, 1 + 12 + 1));
}

TEST(LinePace, ColourSequenceLengths) {
    EXPECT_EQ(colourBytes(makeAttribute(7, 0)), 10);    // ESC[0;37;40m
    EXPECT_EQ(colourBytes(makeAttribute(15, 1)), 12);   // ESC[0;1;37;44m
    EXPECT_EQ(colourBytes(makeAttribute(14 + 16, 1)), 14);  // ESC[0;1;5;33;44m
    EXPECT_EQ(colourBytes(makeAttribute(3 + 16, 0)), 12);   // ESC[0;5;36;40m
}

// Faster than one byte a frame: bytes come in batches, none early and none
// later than one frame after it arrived.
TEST_F(LinePaceTest, At115200BytesComeInFramesNoLaterThanOneFrameAfterArriving) {
    const std::string text(80, 'x');
    LinePace pace(fastestBaud);
    std::chrono::nanoseconds began = fake.clock.now;
    pace.start(began);
    writePaced(fake.host, fake.screen(), pace, text);
    ASSERT_FALSE(timeline.frames.empty());
    EXPECT_LE(timeline.frames.size(), 3u);  // 80 bytes in 6.9 ms, frames of 4 ms
    std::size_t shownBefore = 0;
    for (const auto& frame : timeline.frames) {
        std::size_t shown = std::min(frame.row.find_first_not_of('x'), text.size());
        for (std::size_t k = shownBefore + 1; k <= shown; ++k) {
            std::chrono::nanoseconds arrived = began + byteArrival(fastestBaud, static_cast<std::int64_t>(k));
            EXPECT_GE(frame.at, arrived);
            EXPECT_LT(frame.at, arrived + shortestFrame);
        }
        shownBefore = shown;
    }
    EXPECT_EQ(shownBefore, 80u);
}

TEST_F(LinePaceTest, WithoutAPaceTextIsWrittenAtOnce) {
    LinePace pace;
    std::chrono::nanoseconds began = fake.clock.now;
    writePaced(fake.host, fake.screen(), pace, "at once");
    waitForLine(fake.host, pace);
    EXPECT_EQ(fake.clock.now, began);
    EXPECT_TRUE(timeline.frames.empty());
    EXPECT_EQ(fake.screen().rowText(1).substr(0, 7), "at once");
}
// The interpreter counts each code as the bytes the BBS sends for it.
class PacedLineTest : public ViewerFixture {
protected:
    PacedLineTest() { fake.host.presenter = &timeline; }
    TimelinePresenter timeline{fake.clock};
};

TEST_F(PacedLineTest, CodesTakeTheTimeOfWhatTheBbsSendsForThem) {
    QuietLineHost lineHost;
    Interpreter interpreter(pc::screen(session.host), lineHost, true);
    LinePace pace(2400);
    interpreter.setPace(&pace, session.host);
    pc::setTextWindow(session.host, 1, 24);
    std::chrono::nanoseconds began = fake.clock.now;
    // A B, a colour of 12 bytes, C, @NOSTOP@ (nothing), the sample value
    // "John Filesucker" (15 bytes), !, then CR LF.
    interpreter.renderLine("AB@1F@C@NOSTOP@@USER@! ");
    auto at = [](int byteNumber) { return byteArrival(2400, byteNumber); };
    EXPECT_EQ(timeline.firstWith(1, "AB") - began, at(2));
    EXPECT_EQ(timeline.firstWith(1, "ABC") - began, at(15));
    EXPECT_EQ(timeline.firstWith(1, "ABCJ") - began, at(16));
    EXPECT_EQ(timeline.firstWith(1, "ABCJohn Filesucker!") - began, at(31));
    EXPECT_EQ(fake.clock.now - began, at(31 + 1 + lineEndBytes));  // the appended blank, CR LF
}

class PacedPagerTest : public PacedLineTest {
protected:
    PacedPagerTest() {
        openLineStore(session);
        driver.listIndex = 2;
        driver.settings.baud = 2400;
        loadLines({"aaaa", "bbbb", "cccc"});
    }
    ScratchDirectory scratch;
    // "aaaa" and its appended blank, then CR LF.
    static constexpr int lineBytes = 5 + lineEndBytes;
    static std::chrono::nanoseconds line(int n) { return byteArrival(2400, (n - 1) * lineBytes); }
    void show() {
        fake.keyboard.press(" ");  // the start prompt
        try {
            showFile(session);
        } catch (const ScriptEnded&) {
        }
    }
};

// Polled once after each line: a key typed mid-line lets the line finish
// and acts from the next line on.
TEST_F(PacedPagerTest, AKeyTypedMidLineActsAtTheNextLine) {
    std::chrono::nanoseconds began = fake.clock.now;
    fake.keyboard.pressAt(began + byteArrival(2400, 2), charKey('1'));  // the slowest speed key
    show();
    EXPECT_EQ(timeline.firstWith(1, "aaaa") - began, byteArrival(2400, 4));
    // Line 2 follows line 1's line end at once; the delay of speed 1 comes
    // after it, before line 3.
    EXPECT_EQ(timeline.firstWith(2, "b") - began, line(2) + byteArrival(2400, 1));
    EXPECT_EQ(timeline.firstWith(3, "c") - began,
              line(3) + std::chrono::nanoseconds(speedDelay('1') * delayUnitNanoseconds) + byteArrival(2400, 1));
}

TEST_F(PacedPagerTest, StopTypedMidLineShowsTheRestOfThatLineOnly) {
    std::chrono::nanoseconds began = fake.clock.now;
    fake.keyboard.pressAt(began + byteArrival(2400, 2), charKey('s'));
    show();
    EXPECT_EQ(timeline.firstWith(1, "aaaa") - began, byteArrival(2400, 4));
    EXPECT_EQ(shownRow(2), "");
}
}  // namespace
