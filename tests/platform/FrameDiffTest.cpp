// The frame diff, read back through a terminal emulator: the terminal must
// show the model after every presentation, with output that stays small
// (changed cells only, scrolls through the scrolling region, colours only on
// change), never carries a control byte from the cells, and never carries a
// sequence the terminal lacks (scrolling region, blink).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "platform/terminal/FrameDiff.h"
#include "screen/Cp437.h"
#include "tests/terminal/ScreenCompare.h"
#include "tests/terminal/VirtualTerminal.h"

namespace {

constexpr TerminalCapabilities sixteenColours{ColourDepth::sixteen, false, true};
constexpr TerminalCapabilities eightColours{ColourDepth::eight, true, true};
constexpr TerminalCapabilities noColours{ColourDepth::none, false, true};
constexpr TerminalCapabilities noErase{ColourDepth::sixteen, false, false};
constexpr TerminalCapabilities noRegion{.colours = ColourDepth::sixteen, .scrollRegion = false};
constexpr TerminalCapabilities noRegionNoLineFeed{
    .colours = ColourDepth::sixteen, .scrollRegion = false, .lineFeedScrolls = false};
constexpr TerminalCapabilities noBlink{.colours = ColourDepth::sixteen, .blinks = false};
// Like the "ansi" entry: eight colours, no scrolling region, no colour erase.
constexpr TerminalCapabilities plainAnsi{
    .colours = ColourDepth::eight, .erasesWithColour = false, .scrollRegion = false, .blinks = false};

// A presenter without a terminal: renders into the emulator.
struct Rig {
    TerminalCapabilities caps;
    TerminalSize size;
    VirtualTerminal terminal;
    std::optional<ShownFrame> shown;
    FrameOptions options;
    bool crBeforeLf = false;  // the tty's ONLCR output mode
    explicit Rig(TerminalCapabilities c, TerminalSize s = {25, 80}) : caps(c), size(s), terminal(s.rows, s.columns) {}
    std::string present(const TextScreen& screen) {
        FrameUpdate u = renderFrame(shown, screen, caps, size, options);
        shown = u.shown;
        std::string shownBytes;
        for (char b : u.bytes) {
            if (b == '\n' && crBeforeLf) shownBytes += '\r';
            shownBytes += b;
        }
        terminal.write(shownBytes);
        return u.bytes;
    }
    void resize(TerminalSize s) {
        size = s;
        terminal.resize(s.rows, s.columns);
    }
};

// Every byte value in every attribute, row after row.
void fillWithAllBytes(TextScreen& screen) {
    for (int r = 1; r <= screen.rows(); ++r) {
        for (int c = 1; c <= screenColumns; ++c) {
            int i = (r - 1) * screenColumns + (c - 1);
            screen.moveTo(r, c);
            screen.setColour((i / 7) % 32, (i / 3) % 8);
            std::string b(1, static_cast<char>(i % 256));
            screen.write(b);
        }
    }
}

int count(const std::string& haystack, const std::string& needle) {
    int n = 0;
    for (auto p = haystack.find(needle); p != haystack.npos; p = haystack.find(needle, p + 1)) ++n;
    return n;
}

// DECSTBM sequences that set a region (not the reset ESC [ r).
int regionSettings(const std::string& out) {
    int n = 0;
    for (auto p = out.find("\x1b["); p != out.npos; p = out.find("\x1b[", p + 1)) {
        std::size_t e = out.find_first_not_of("0123456789;", p + 2);
        if (e != out.npos && out[e] == 'r' && e > p + 2) ++n;
    }
    return n;
}

// Any DECSTBM, the reset ESC [ r included.
int regionSequences(const std::string& out) {
    int n = 0;
    for (auto p = out.find("\x1b["); p != out.npos; p = out.find("\x1b[", p + 1)) {
        std::size_t e = out.find_first_not_of("0123456789;", p + 2);
        if (e != out.npos && out[e] == 'r') ++n;
    }
    return n;
}

// Whether an SGR sequence carries the parameter.
bool sendsSgr(const std::string& out, int parameter) {
    for (auto p = out.find("\x1b["); p != out.npos; p = out.find("\x1b[", p + 1)) {
        std::size_t e = out.find_first_not_of("0123456789;", p + 2);
        if (e == out.npos || out[e] != 'm') continue;
        std::string parameters = out.substr(p + 2, e - p - 2) + ';';
        for (std::size_t a = 0, b; (b = parameters.find(';', a)) != parameters.npos; a = b + 1) {
            if (parameters.substr(a, b - a) == std::to_string(parameter)) return true;
        }
    }
    return false;
}

// The bytes outside escape sequences, checked as UTF-8 text without C0
// controls (CR and LF aside), DEL or C1 controls.
std::string controlCharacterProblem(const std::string& out) {
    std::size_t i = 0;
    while (i < out.size()) {
        auto b = static_cast<unsigned char>(out[i]);
        if (b == 0x1B) {
            if (i + 1 >= out.size() || out[i + 1] != '[') return "bare ESC at " + std::to_string(i);
            i += 2;
            while (i < out.size() && static_cast<unsigned char>(out[i]) >= 0x20 &&
                   static_cast<unsigned char>(out[i]) <= 0x3F) {
                ++i;
            }
            if (i >= out.size() || out[i] < 0x40 || out[i] > 0x7E) return "bad CSI at " + std::to_string(i);
            ++i;
        } else if (b == '\r' || b == '\n') {
            ++i;
        } else if (b < 0x20 || b == 0x7F) {
            return "control byte " + std::to_string(b) + " at " + std::to_string(i);
        } else if (b < 0x80) {
            ++i;
        } else {
            std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
            if (len == 0 || i + len > out.size()) return "bad UTF-8 at " + std::to_string(i);
            char32_t cp = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
            for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(out[i + k]) & 0x3F);
            if (cp >= 0x80 && cp < 0xA0) return "C1 control at " + std::to_string(i);
            i += len;
        }
    }
    return "";
}

}  // namespace

TEST(FrameDiff, FullRepaintShowsEveryByteAndColourAtEachDepth) {
    for (TerminalCapabilities caps : {sixteenColours, eightColours, noColours}) {
        TextScreen screen(25);
        fillWithAllBytes(screen);
        Rig rig(caps);
        std::string out = rig.present(screen);
        EXPECT_EQ(screenDifferences(rig.terminal, screen, caps.colours), "") << int(caps.colours);
        EXPECT_EQ(controlCharacterProblem(out), "");
        EXPECT_EQ(rig.terminal.bells() + rig.terminal.titleChanges() + rig.terminal.unrecognisedSequences(), 0);
    }
}

TEST(FrameDiff, ColoursMapToTheirTerminalForms) {
    struct Case {
        TerminalCapabilities caps;
        int fg, bg;
        ScreenCell want;  // glyph unused
    };
    const Case cases[] = {
        {sixteenColours, 1, 4, {U'x', 4, 1, false, false, false}},   // blue on red
        {sixteenColours, 6, 3, {U'x', 3, 6, false, false, false}},   // brown on cyan
        {sixteenColours, 14, 1, {U'x', 11, 4, false, false, false}}, // yellow on blue: 93
        {sixteenColours, 31, 0, {U'x', 15, 0, false, true, false}},  // blinking bright white
        {eightColours, 14, 1, {U'x', 3, 4, true, false, false}},     // yellow as bold brown
        {eightColours, 9, 7, {U'x', 4, 7, true, false, false}},      //
        {noColours, 0, 7, {U'x', -1, -1, false, false, true}},       // black on white: reverse
        {noColours, 15, 1, {U'x', -1, -1, true, false, false}},      // bright: bold
        {noColours, 20, 0, {U'x', -1, -1, false, true, false}},      // blinking red: blink
    };
    for (const Case& c : cases) {
        TextScreen screen(25);
        screen.setColour(c.fg, c.bg);
        screen.write("x");
        Rig rig(c.caps);
        rig.present(screen);
        ScreenCell got = rig.terminal.cellAt(1, 1);
        EXPECT_EQ(got.glyph, U'x');
        EXPECT_EQ(got.fg, c.want.fg) << c.fg << " on " << c.bg;
        EXPECT_EQ(got.bg, c.want.bg) << c.fg << " on " << c.bg;
        EXPECT_EQ(got.bold, c.want.bold) << c.fg << " on " << c.bg;
        EXPECT_EQ(got.blink, c.want.blink) << c.fg << " on " << c.bg;
        EXPECT_EQ(got.reverse, c.want.reverse) << c.fg << " on " << c.bg;
    }
}

TEST(FrameDiff, OneChangedCellGivesAShortUpdate) {
    TextScreen screen(25);
    fillWithAllBytes(screen);
    Rig rig(sixteenColours);
    rig.present(screen);
    screen.moveTo(12, 40);
    screen.setColour(14, 1);
    screen.write("\x01");
    std::string out = rig.present(screen);
    EXPECT_LE(out.size(), 24u) << testing::PrintToString(out);
    EXPECT_EQ(count(out, "\x1b[2J"), 0);
    EXPECT_EQ(screenDifferences(rig.terminal, screen, ColourDepth::sixteen), "");
    EXPECT_EQ(rig.present(screen), "") << "an unchanged screen writes nothing";
}

TEST(FrameDiff, ColourSequencesOnlyWhereTheColourChanges) {
    TextScreen screen(25);
    screen.setColour(7, 1);
    screen.clearScreen();
    screen.moveTo(5, 1);
    screen.write(std::string(80, 'a'));
    screen.setColour(14, 1);
    screen.write(std::string(80, 'b'));
    Rig rig(sixteenColours);
    std::string out = rig.present(screen);
    // SGR 0 of the repaint, then the two colours of the text.
    EXPECT_EQ(count(out, "m"), 3) << testing::PrintToString(out);
    EXPECT_EQ(screenDifferences(rig.terminal, screen, ColourDepth::sixteen), "");
}

TEST(FrameDiff, WindowScrollUsesTheScrollingRegionAndKeepsTheStatusRow) {
    for (TerminalCapabilities caps : {sixteenColours, noErase}) {
        TextScreen screen(25);
        screen.moveTo(25, 1);
        screen.setColour(15, 4);
        screen.write("STATUS");
        screen.setWindow(1, 24);
        screen.setColour(7, 0);
        for (int i = 0; i < 24; ++i) {
            screen.write("line " + std::to_string(i));
            if (i < 23) screen.lineEnd();
        }
        Rig rig(caps);
        rig.present(screen);
        screen.lineEnd();
        screen.write("next");
        std::string out = rig.present(screen);
        EXPECT_EQ(count(out, "\x1b[1;24r"), 1) << testing::PrintToString(out);
        EXPECT_EQ(regionSettings(out), 1);
        EXPECT_EQ(count(out, "\n"), 1);
        EXPECT_LT(out.size(), caps.erasesWithColour ? 30u : 120u) << testing::PrintToString(out);
        EXPECT_EQ(screenDifferences(rig.terminal, screen, caps.colours), "");
        EXPECT_EQ(rig.terminal.rowText(25).substr(0, 6), "STATUS");
        // Three more lines at once: three line feeds, no region change.
        for (int i = 0; i < 3; ++i) {
            screen.lineEnd();
            screen.write("more");
        }
        out = rig.present(screen);
        EXPECT_EQ(out.substr(0, 4), "\n\n\n\x1b") << testing::PrintToString(out);
        EXPECT_EQ(regionSettings(out), 0) << testing::PrintToString(out);
        EXPECT_EQ(screenDifferences(rig.terminal, screen, caps.colours), "");
    }
}

// Without a scrolling region the window's scroll becomes a scroll of the
// whole screen where the window is all of it but the status row, and a
// redraw of what changed elsewhere; no DECSTBM is ever sent.
TEST(FrameDiff, WithoutAScrollingRegionTheWindowScrollsByOtherMeans) {
    struct Case {
        TerminalCapabilities caps;
        int top, bottom;
        bool crBeforeLf;
        int lineFeeds;  // bare ones (scrolls) in the update after three line ends
    };
    const Case cases[] = {
        {noRegion, 1, 24, false, 3},   // the whole screen scrolls, the status row is redrawn
        {noRegion, 1, 24, true, 3},    //
        {plainAnsi, 1, 24, false, 3},  // no colour erase: the new rows are drawn out
        {noRegion, 1, 25, false, 3},   // the window is the whole screen
        {noRegionNoLineFeed, 1, 24, false, 0},  // a line feed would not scroll: redrawn
        {noRegion, 5, 20, false, 0},   // redrawn
        {plainAnsi, 1, 12, false, 0},  // scrolling the screen would move the rows below too
        {sixteenColours, 5, 20, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.top) + "-" + std::to_string(c.bottom) + (c.caps.scrollRegion ? " region" : ""));
        TextScreen screen(25);
        screen.setColour(15, 4);
        for (int r : {1, 22, 25}) {
            screen.moveTo(r, 1);
            screen.write("OUTSIDE " + std::to_string(r));
        }
        screen.setWindow(c.top, c.bottom);
        for (int i = 0; i < 40; ++i) {
            screen.setColour(i % 16 + (i % 5 == 0 ? 16 : 0), i % 8);
            screen.write("line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 60), 'x'));
            screen.lineEnd();
        }
        Rig rig(c.caps);
        rig.crBeforeLf = c.crBeforeLf;
        std::string out = rig.present(screen);
        for (int i = 0; i < 3; ++i) {
            screen.write("more " + std::to_string(i));
            screen.lineEnd();
        }
        std::string update = rig.present(screen);
        out += update;
        EXPECT_EQ(count(update, "\n") - count(update, "\r\n"), c.lineFeeds) << testing::PrintToString(update);
        EXPECT_EQ(screenDifferences(rig.terminal, screen, c.caps), "");
        EXPECT_EQ(regionSequences(out) > 0, c.caps.scrollRegion) << testing::PrintToString(out);
    }
}

// A terminal that cannot blink gets no blink sequence, on or off: the cell
// shows steady in its colours, and a change of the blink bit alone sends
// nothing. Bit 7 as a bright background is shown all the same.
TEST(FrameDiff, BlinkOnlyWhereTheTerminalBlinks) {
    struct Case {
        TerminalCapabilities caps;
        bool brightBackgrounds;
        ScreenCell want;  // glyph unused
    };
    const Case cases[] = {
        {sixteenColours, false, {U'x', 11, 4, false, true, false}},
        {noBlink, false, {U'x', 11, 4, false, false, false}},
        {plainAnsi, false, {U'x', 3, 4, true, false, false}},
        {noBlink, true, {U'x', 11, 12, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caps.blinks ? "blinks" : "no blink") + (c.brightBackgrounds ? ", bright" : ""));
        TextScreen screen(25);
        screen.setColour(30, 1);  // blinking yellow on blue
        screen.write("x");
        Rig rig(c.caps);
        rig.options.brightBackgrounds = c.brightBackgrounds;
        std::string out = rig.present(screen);
        ScreenCell got = rig.terminal.cellAt(1, 1);
        EXPECT_EQ(got.glyph, U'x');
        EXPECT_EQ(got.fg, c.want.fg);
        EXPECT_EQ(got.bg, c.want.bg);
        EXPECT_EQ(got.bold, c.want.bold);
        EXPECT_EQ(got.blink, c.want.blink);
        screen.moveTo(1, 1);
        screen.setColour(14, 1);  // the same, steady
        screen.write("x");
        std::string update = rig.present(screen);
        EXPECT_EQ(update.empty(), !c.caps.blinks && !c.brightBackgrounds) << testing::PrintToString(update);
        out += update;
        bool blinkSequences = sendsSgr(out, 5) || sendsSgr(out, 25);
        EXPECT_EQ(blinkSequences, c.caps.blinks && !c.brightBackgrounds) << testing::PrintToString(out);
    }
}

// A blank shows only its background: with bright backgrounds, bit 7 is part
// of it, and a blank that gains it is drawn again; blinking, it is not.
TEST(FrameDiff, ABlankIsRedrawnWhenItsBrightBackgroundChanges) {
    for (bool bright : {false, true}) {
        SCOPED_TRACE(bright ? "bright backgrounds" : "blink");
        TextScreen screen(25);
        screen.setColour(14, 1);
        screen.write("  ");
        Rig rig(sixteenColours);
        rig.options.brightBackgrounds = bright;
        rig.present(screen);
        screen.moveTo(1, 1);
        screen.setColour(30, 1);  // background 9: bright blue, or blinking
        screen.write(" ");
        screen.moveTo(1, 3);  // the cursor where it was
        std::string update = rig.present(screen);
        EXPECT_EQ(update.empty(), !bright) << testing::PrintToString(update);
        EXPECT_EQ(rig.terminal.cellAt(1, 1).bg, bright ? 12 : 4);
        EXPECT_EQ(rig.terminal.cellAt(1, 2).bg, 4);
    }
}

TEST(FrameDiff, CellBytesNeverBecomeControlBytes) {
    for (TerminalCapabilities caps : {sixteenColours, eightColours, noColours}) {
        TextScreen screen(25);
        Rig rig(caps);
        rig.present(screen);
        for (int b = 0; b < 256; ++b) {
            screen.setColour(b % 32, b % 8);
            screen.write(std::string(1, static_cast<char>(b)));
            std::string out = rig.present(screen);
            EXPECT_EQ(controlCharacterProblem(out), "") << "byte " << b;
        }
        EXPECT_EQ(screenDifferences(rig.terminal, screen, caps.colours), "");
        EXPECT_EQ(rig.terminal.bells() + rig.terminal.titleChanges() + rig.terminal.unrecognisedSequences(), 0);
    }
}

// Random work on the model, presented after each step: the terminal must
// show the model every time, whatever mixture of scrolls, window changes,
// clears and cursor moves came before.
TEST(FrameDiff, TerminalFollowsTheModelThroughMixedWork) {
    for (int variant = 0; variant < 7; ++variant) {
        TerminalCapabilities caps =
            std::array{sixteenColours, eightColours, noColours, noErase, sixteenColours, plainAnsi, noRegion}[variant];
        std::uint32_t seed = 12345;
        auto random = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
        };
        TextScreen screen(25);
        Rig rig(caps);
        rig.crBeforeLf = variant == 4 || variant == 6;
        for (int step = 0; step < 600; ++step) {
            int what = random(20);
            if (what < 10) {
                std::string text;
                for (int k = random(100); k > 0; --k) text.push_back(static_cast<char>(random(256)));
                screen.setColour(random(32), random(8));
                screen.write(text);
            } else if (what < 15) {
                for (int k = random(4); k >= 0; --k) screen.lineEnd();
            } else if (what == 15) {
                int top = 1 + random(12);
                screen.setWindow(top, top + random(25 - top));
            } else if (what == 16) {
                screen.resetWindow();
            } else if (what == 17) {
                screen.clearWindow();
            } else if (what == 18) {
                screen.moveTo(screen.rows(), 1 + random(80));
            } else {
                screen.showCursor(random(2) == 0);
            }
            rig.present(screen);
            ASSERT_EQ(screenDifferences(rig.terminal, screen, caps), "") << "step " << step;
            if (screen.cursorVisible()) {
                ASSERT_EQ(rig.terminal.cursorRow(), screen.cursorRow()) << "step " << step;
                ASSERT_EQ(rig.terminal.cursorColumn(), screen.cursorColumn()) << "step " << step;
            }
            ASSERT_EQ(rig.terminal.cursorVisible(), screen.cursorVisible()) << "step " << step;
        }
    }
}

TEST(FrameDiff, ResizeRepaintsWhatFits) {
    TextScreen screen(25);
    fillWithAllBytes(screen);
    screen.setWindow(1, 24);
    Rig rig(sixteenColours);
    rig.present(screen);
    for (TerminalSize size : {TerminalSize{20, 60}, TerminalSize{30, 100}, TerminalSize{25, 80}}) {
        rig.resize(size);
        screen.lineEnd();
        screen.write("after resize");
        std::string out = rig.present(screen);
        EXPECT_EQ(screenDifferences(rig.terminal, screen, ColourDepth::sixteen), "") << size.rows;
        if (size.rows < 25) {
            EXPECT_EQ(regionSettings(out), 0) << "no scrolling region on a small terminal";
        }
        if (size.columns > 80) {
            EXPECT_EQ(rig.terminal.rowText(3).substr(rig.terminal.rowText(3).size() - 20), std::string(20, ' '));
        }
    }
}

// Exact colours: a terminal of 24-bit colour must show each cell's exact
// colours where the model has them and its palette colours elsewhere.
namespace {
constexpr TerminalCapabilities direct{.colours = ColourDepth::sixteen, .directColour = true, .indexedColour = true};
constexpr TerminalCapabilities indexed{.colours = ColourDepth::sixteen, .indexedColour = true};

std::uint32_t rgbOf(std::uint32_t packed) { return packed & 0xFFFFFF; }

std::string exactDifferences(const VirtualTerminal& terminal, const TextScreen& model) {
    std::string report;
    for (int r = 1; r <= model.rows(); ++r) {
        for (int c = 1; c <= screenColumns; ++c) {
            const Cell& want = model.cell(r, c);
            CellRgb rgb = model.cellRgb(r, c);
            ScreenCell got = terminal.cellAt(r, c);
            auto side = [](int index, std::uint32_t gotRgb, std::uint32_t wantRgb, int wantPc) {
                return wantRgb ? index == -2 && gotRgb == rgbOf(wantRgb)
                               : index >= 0 && pcColourOfAnsi(index) + (index >= 8 ? 8 : 0) == wantPc;
            };
            bool same = side(got.bg, got.bgRgb, rgb.background, attributeBackground(want.attr)) &&
                        (cp437IsBlank(want.ch) ? got.glyph == U' ' || got.glyph == U'\u00A0'
                                               : got.glyph == cp437CodePoint(want.ch) &&
                                                     side(got.fg, got.fgRgb, rgb.foreground, attributeForeground(want.attr)));
            if (!same) report += "row " + std::to_string(r) + " column " + std::to_string(c) + "\n";
        }
    }
    return report;
}
}  // namespace

TEST(FrameDiff, ExactColoursAreDrawnAndRedrawnOnlyWhereTheyChange) {
    const CellRgb coral{packRgb({240, 80, 80}), 0}, onNavy{packRgb({240, 80, 80}), packRgb({10, 20, 200})};
    TextScreen screen(25);
    screen.setWindow(1, 24);
    screen.moveTo(3, 5);
    screen.setColour(12, 0);
    screen.setRgb(coral);
    screen.write("exact");
    screen.setColour(12, 1);
    screen.setRgb(onNavy);
    screen.write("   on navy");
    screen.setColour(7, 0);
    screen.write(" plain");
    Rig rig(direct);
    std::string out = rig.present(screen);
    EXPECT_EQ(count(out, "38;2;240;80;80"), 1) << testing::PrintToString(out);
    EXPECT_EQ(exactDifferences(rig.terminal, screen), "");
    EXPECT_EQ(rig.present(screen), "") << "an unchanged screen writes nothing";

    // Only the exact colour of one cell changes: that cell is redrawn.
    screen.moveTo(3, 6);
    screen.setColour(12, 0);
    screen.setRgb({packRgb({250, 90, 90}), 0});
    screen.write("x");
    out = rig.present(screen);
    EXPECT_EQ(count(out, "38;2;250;90;90"), 1) << testing::PrintToString(out);
    EXPECT_LT(out.size(), 40u) << testing::PrintToString(out);
    EXPECT_EQ(exactDifferences(rig.terminal, screen), "");
    // A blank's foreground does not show: changing it alone sends nothing.
    screen.moveTo(3, 10);
    screen.setColour(12, 1);
    screen.setRgb({packRgb({1, 2, 3}), onNavy.background});
    screen.write(" ");
    out = rig.present(screen);
    EXPECT_EQ(count(out, "m"), 0) << testing::PrintToString(out);
    EXPECT_EQ(count(out, " "), 0) << testing::PrintToString(out);
    // The same glyph and attribute without exact colours is redrawn in the palette's.
    screen.moveTo(3, 5);
    screen.setColour(12, 0);
    screen.write("e");
    out = rig.present(screen);
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(rig.terminal.cellAt(3, 5).fg, 9);
    EXPECT_EQ(exactDifferences(rig.terminal, screen), "");

    // A scroll moves the exact colours with their rows; the row that comes
    // in takes the pen's exact background.
    screen.moveTo(24, 1);
    screen.setColour(7, 1);
    screen.setRgb(onNavy);
    for (int i = 0; i < 2; ++i) screen.lineEnd();
    screen.write("in");
    out = rig.present(screen);
    EXPECT_EQ(count(out, "\x1b[1;24r"), 1) << testing::PrintToString(out);
    EXPECT_EQ(exactDifferences(rig.terminal, screen), "");
    EXPECT_EQ(rig.terminal.cellAt(1, 6).fgRgb, 0xFA5A5Au);
    EXPECT_EQ(rig.terminal.cellAt(24, 40).bgRgb, 0x0A14C8u);
}

// Where the terminal has neither 24-bit nor 256 colours, a screen with exact
// colours sends the very bytes of the same screen without them.
TEST(FrameDiff, ExactColoursChangeNoByteWithoutDeeperColours) {
    auto draw = [](TextScreen& screen, bool exact) {
        screen.moveTo(2, 1);
        for (int i = 0; i < 40; ++i) {
            screen.setColour(i % 16, i % 8);
            if (exact) screen.setRgb({packRgb({static_cast<std::uint8_t>(i * 6), 9, 9}), packRgb({9, static_cast<std::uint8_t>(i * 6), 9})});
            screen.write(i % 3 ? "ab" : "  ");
        }
    };
    for (TerminalCapabilities caps : {sixteenColours, eightColours, noColours}) {
        std::string bytes[2];
        for (bool exact : {false, true}) {
            TextScreen screen(25);
            Rig rig(caps);
            rig.present(screen);
            draw(screen, exact);
            bytes[exact] = rig.present(screen);
        }
        EXPECT_EQ(bytes[1], bytes[0]);
    }
}

// On xterm's 256 colours an exact colour goes as its nearest index there,
// and a side that is just its attribute's VGA colour as the terminal's own.
TEST(FrameDiff, On256ColoursTheNearestIndexAndVgaColoursAsThePalettes) {
    TextScreen screen(25);
    screen.setColour(12, 0);
    screen.setRgb({packRgb({240, 80, 80}), packRgb({5, 5, 60})});
    screen.write("a");
    screen.setColour(4, 0);
    screen.setRgb({packRgb(vgaPalette[4]), 0});
    screen.write("b");
    Rig rig(indexed);
    std::string out = rig.present(screen);
    EXPECT_EQ(rig.terminal.cellAt(1, 1).fg, 203);
    EXPECT_EQ(rig.terminal.cellAt(1, 1).bg, 17);
    EXPECT_EQ(rig.terminal.cellAt(1, 2).fg, 1);
    EXPECT_EQ(count(out, ";2;"), 0) << testing::PrintToString(out);
}

TEST(TerminalCapabilities, FromTheEnvironmentHeuristics) {
    struct Case {
        const char* term;
        const char* colorTerm;
        const char* noColor;
        ColourDepth colours;
        bool linuxConsole;
    };
    const Case cases[] = {
        {"xterm-256color", nullptr, nullptr, ColourDepth::sixteen, false},  //
        {"screen", nullptr, nullptr, ColourDepth::sixteen, false},          //
        {"tmux-256color", nullptr, nullptr, ColourDepth::sixteen, false},   //
        {"rxvt-unicode", nullptr, nullptr, ColourDepth::sixteen, false},    //
        {"linux", nullptr, nullptr, ColourDepth::eight, true},              // bold for bright
        {"vt100", "truecolor", nullptr, ColourDepth::sixteen, false},       // COLORTERM says colour
        {"vt100", nullptr, nullptr, ColourDepth::none, false},              //
        {"dumb", "truecolor", nullptr, ColourDepth::none, false},           //
        {nullptr, nullptr, nullptr, ColourDepth::none, false},              //
        {"xterm", nullptr, "1", ColourDepth::none, false},                  // NO_COLOR wins
        {"xterm", nullptr, "", ColourDepth::sixteen, false},                // an empty NO_COLOR does not count
    };
    for (const Case& c : cases) {
        TerminalCapabilities caps = capabilitiesFor(c.term, c.colorTerm, c.noColor);
        EXPECT_EQ(caps.colours, c.colours) << (c.term ? c.term : "(unset)");
        EXPECT_EQ(caps.linuxConsole, c.linuxConsole) << (c.term ? c.term : "(unset)");
    }
}
