// An 80-column ANSI file in 24-bit and 256-colour codes shown page by page
// on a pseudo-terminal read back by libvterm: its exact colours where the
// terminal says it takes 24-bit colour, the nearest of xterm's 256 where it
// takes those, else the nearest of the PC's 16 as the terminal's own. Every
// wait is a predicate over the screen with a generous timeout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/terminal/PtySession.h"
#include "tests/e2e/TestDirectory.h"

namespace {
namespace fs = std::filesystem;

// Row 1: "A" plain, then "A" in SGR 38;2, "B" in it on a 48;2 background,
// "C" in 38;5;208, "D" in the editors' 1;R;G;B t (foreground) and 0;R;G;B t
// (background), "E" plain. Row 2: "x" and five blanks on an exact background
// whose nearest PC colour is black, as a plain blank's.
const std::string exactArt =
    "A\x1b[38;2;240;80;80mA\x1b[48;2;10;20;200mB\x1b[0m\x1b[38;5;208mC\x1b[0m"
    "\x1b[1;30;200;90t\x1b[0;5;5;60tD\x1b[0mE\r\n"
    "x\x1b[48;2;40;0;40m     \x1b[0m\r\n"
    "end\r\n";

struct Expected {
    int fg, bg;                // libvterm's colour index, -2 for RGB
    std::uint32_t fgRgb, bgRgb;
};

class ExactColoursTest : public ::testing::Test {
protected:
    ExactColoursTest() {
        directory = freshTestDirectory("exact");
        std::ofstream(directory / "RGB.ANS", std::ios::binary) << exactArt;
    }
    ~ExactColoursTest() override { fs::remove_all(directory); }

    void show(const std::string& term, const std::string& colorTerm) {
        std::map<std::string, std::string> env{{"TERM", term}, {"COLORTERM", colorTerm}};
        for (const char* unset : {"NO_COLOR", "LC_ALL", "LC_CTYPE", "LANG"}) env.emplace(unset, "");
        session.spawn({TINTSHOW_BINARY, "RGB.ANS"}, 25, 80, env, directory.string());
        ASSERT_TRUE(session.waitForText(10, " Strike any key to begin")) << screen();
        session.send(" ");
        ASSERT_TRUE(session.waitFor([](const PtySession& s) {
            return s.rowText(1).rfind("AABCDE ", 0) == 0 && s.rowText(3).rfind("end ", 0) == 0;
        })) << screen();
    }

    void expectRow1(const std::array<Expected, 6>& cells) {
        for (int c = 1; c <= 6; ++c) {
            ScreenCell got = session.cellAt(1, c);
            const Expected& want = cells[static_cast<std::size_t>(c - 1)];
            EXPECT_EQ(got.fg, want.fg) << "column " << c;
            EXPECT_EQ(got.bg, want.bg) << "column " << c;
            EXPECT_EQ(got.fgRgb, want.fgRgb) << "column " << c;
            EXPECT_EQ(got.bgRgb, want.bgRgb) << "column " << c;
        }
    }

    void quit() {
        session.send("q");
        ASSERT_TRUE(session.waitForExit()) << screen();
        EXPECT_EQ(session.exitStatus(), 0);
    }

    std::string screen() const {
        std::string text;
        for (int row = 1; row <= 25; ++row) text += session.rowText(row) + "|\n";
        return text;
    }

    fs::path directory;
    PtySession session;
};

TEST_F(ExactColoursTest, A24BitTerminalGetsTheExactColours) {
    show("xterm-256color", "truecolor");
    expectRow1({{{7, 0, 0, 0},
                 {-2, 0, 0xF05050, 0},
                 {-2, -2, 0xF05050, 0x0A14C8},
                 {-2, 0, 0xFF8700, 0},
                 {-2, -2, 0x1EC85A, 0x05053C},
                 {7, 0, 0, 0}}});
    // The blanks' background is exact too, and the cell after them plain.
    for (int c = 2; c <= 6; ++c) EXPECT_EQ(session.cellAt(2, c).bgRgb, 0x280028u) << "column " << c;
    EXPECT_EQ(session.cellAt(2, 7).bg, 0);
    quit();
}

TEST_F(ExactColoursTest, A256ColourTerminalGetsTheNearestOfItsColours) {
    show("xterm-256color", "");
    expectRow1({{{7, 0, 0, 0}, {203, 0, 0, 0}, {203, 20, 0, 0}, {208, 0, 0, 0}, {41, 17, 0, 0}, {7, 0, 0, 0}}});
    EXPECT_EQ(session.cellAt(2, 4).bg, 234);
    quit();
}

TEST_F(ExactColoursTest, ASixteenColourTerminalGetsTheNearestPcColours) {
    // PC 12 (light red) is ANSI 9, PC 1 (blue) ANSI 4, PC 6 (brown) ANSI 3,
    // PC 10 (light green) ANSI 10.
    show("xterm", "");
    expectRow1({{{7, 0, 0, 0}, {9, 0, 0, 0}, {9, 4, 0, 0}, {3, 0, 0, 0}, {10, 0, 0, 0}, {7, 0, 0, 0}}});
    EXPECT_EQ(session.cellAt(2, 4).bg, 0);
    quit();
}

}  // namespace
