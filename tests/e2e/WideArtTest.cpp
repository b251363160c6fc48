// Art at its own width on a pseudo-terminal read back by libvterm: ANSI art
// wider than a display file cut to an 80-column terminal and scrolled
// sideways, shown whole on one as wide as the art, binary art as it is, the
// piece's SAUCE record named on the last row, its colours as the terminal
// can show them; a resized terminal gets its new frame without a key, and
// keys typed ahead each move it. Every wait is a predicate over the screen
// with a generous timeout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/art/ArtFiles.h"
#include "tests/terminal/PtySession.h"
#include "tests/e2e/TestDirectory.h"

namespace {
namespace fs = std::filesystem;

constexpr int artRows = 30;
const std::string leftMarker = "\u25C4", rightMarker = "\u25BA";

class WideArtTest : public ::testing::Test {
protected:
    WideArtTest() {
        directory = freshTestDirectory("wide");
        // 160 columns by its record: "Lnn" at column 1, "Rnn" at column 81 of row nn.
        std::string art;
        for (int r = 1; r <= artRows; ++r) {
            std::string number = (r < 10 ? "0" : "") + std::to_string(r);
            // Row 1's "R" in a colour of its own, given as 24-bit.
            std::string right = r == 1 ? "\x1b[38;2;240;80;80mR\x1b[0m" : "R";
            art += "L" + number + std::string(77, ' ') + right + number + "\r\n";
        }
        std::ofstream(directory / "WIDE.ANS", std::ios::binary) << art + artfiles::sauce(1, 1, 160, 0);
    }
    ~WideArtTest() override { fs::remove_all(directory); }

    void start(int columns, const std::string& colorTerm = "", const std::string& file = "WIDE.ANS") {
        std::map<std::string, std::string> env{{"TERM", "xterm-256color"}, {"COLORTERM", colorTerm}};
        for (const char* unset : {"NO_COLOR", "LC_ALL", "LC_CTYPE", "LANG"}) env.emplace(unset, "");
        session.spawn({TINTSHOW_BINARY, file}, 25, columns, env, directory.string());
        ASSERT_TRUE(session.waitForText(10, " Strike any key to begin"));
        session.send(" ");
    }

    static std::string label(char side, int row) { return side + std::string(row < 10 ? "0" : "") + std::to_string(row); }

    // The rows but the last of a terminal of `rows` show art rows `top` on,
    // the art's `side` half ("L" or "R") from terminal column `column`, and
    // the last row shows `status`.
    bool waitForView(int column, char side, int top, const std::string& status, int rows = 25) {
        return session.waitFor([&](const PtySession& s) {
            auto shows = [&](int row, int artRow) {
                std::string text = s.rowText(row);
                return text.size() >= static_cast<std::size_t>(column) + 2 && text.compare(column - 1, 3, label(side, artRow)) == 0;
            };
            return shows(1, top) && shows(rows - 1, top + rows - 2) && s.rowText(rows).find(status) != std::string::npos;
        });
    }

    std::string screen(int rows = 25) const {
        std::string text;
        for (int row = 1; row <= rows; ++row) text += session.rowText(row) + "|\n";
        return text;
    }

    fs::path directory;
    PtySession session;
};

TEST_F(WideArtTest, AnEightyColumnTerminalScrollsSideways) {
    start(80);
    ASSERT_TRUE(waitForView(1, 'L', 1, "columns 1-80 of 160 " + rightMarker)) << screen();
    EXPECT_EQ(session.rowText(25).rfind(" Title by Author of Group ", 0), 0u) << session.rowText(25);
    EXPECT_EQ(session.rowText(25).find(leftMarker), std::string::npos);

    session.send("\x1b[C");  // Right: half a terminal on
    ASSERT_TRUE(waitForView(41, 'R', 1, leftMarker + " columns 41-120 of 160 " + rightMarker)) << screen();
    session.send("\x1b[F");  // End: the last columns
    ASSERT_TRUE(waitForView(1, 'R', 1, "columns 81-160 of 160  ")) << screen();
    EXPECT_EQ(session.rowText(25).find(rightMarker), std::string::npos);
    session.send("\x1b[B");  // Down a row, still at the right edge
    ASSERT_TRUE(waitForView(1, 'R', 2, "rows 2-25 of 30")) << screen();
    session.send("\x1b[H");  // Home: the first columns again
    ASSERT_TRUE(waitForView(1, 'L', 2, "columns 1-80 of 160 " + rightMarker)) << screen();
    session.send("q");
    ASSERT_TRUE(session.waitForExit()) << screen();
    EXPECT_EQ(session.exitStatus(), 0);
}

TEST_F(WideArtTest, AResizedTerminalGetsItsNewFrameAtOnce) {
    start(80);
    session.send("\x1b[F");  // End
    ASSERT_TRUE(waitForView(1, 'R', 1, "columns 81-160 of 160  ")) << screen();
    session.send("\x1b[6~");  // PgDn: the last full frame of rows
    ASSERT_TRUE(waitForView(1, 'R', 7, "rows 7-30 of 30")) << screen();
    // Taller and wider, with no key sent: the place moves back where the
    // frame is still full of art, the status row says so.
    session.resize(30, 100);
    ASSERT_TRUE(waitForView(21, 'R', 2, leftMarker + " columns 61-160 of 160    rows 2-30 of 30", 30)) << screen(30);
    EXPECT_EQ(session.rowText(1).substr(0, 20), std::string(20, ' ')) << screen(30);
    // As wide as the art and back to 25 rows: the art whole from the same row.
    session.resize(25, 160);
    ASSERT_TRUE(waitForView(81, 'R', 2, "   columns 1-160 of 160    rows 2-25 of 30")) << screen();
    EXPECT_EQ(session.rowText(1).rfind("L02", 0), 0u) << screen();
    session.send("q");
    ASSERT_TRUE(session.waitForExit()) << screen();
    EXPECT_EQ(session.exitStatus(), 0);
}

TEST_F(WideArtTest, KeysTypedAheadEachMoveTheFrame) {
    // 1,024 columns by its record, a label "cNNNN" at every 40th column.
    std::string row;
    for (int column = 1; column <= 1000; column += 40) {
        std::string number = std::to_string(column);
        row += ("c" + std::string(4 - number.size(), '0') + number).append(35, ' ');
    }
    std::ofstream(directory / "WIDEST.ANS", std::ios::binary)
        << row + "\r\n" + row + "\r\n" + artfiles::sauce(1, 1, 1024, 0);
    start(80, "", "WIDEST.ANS");
    ASSERT_TRUE(session.waitFor([](const PtySession& s) { return s.rowText(25).find("columns 1-80 of 1024") != std::string::npos; }))
        << screen();
    std::string rights;
    for (int i = 0; i < 10; ++i) rights += "\x1b[C";  // as a held key repeats
    session.send(rights);
    ASSERT_TRUE(session.waitFor([](const PtySession& s) {
        return s.rowText(1).rfind("c0401 ", 0) == 0 && s.rowText(25).find("columns 401-480 of 1024") != std::string::npos;
    })) << screen();
    // A burst ending in a key that leaves: that key is not lost behind the moves.
    session.send("\x1b[D\x1b[D\x1b[Dq");
    ASSERT_TRUE(session.waitForExit()) << screen();
    EXPECT_EQ(session.exitStatus(), 0);
}

TEST_F(WideArtTest, ATerminalAsWideAsTheArtShowsItWhole) {
    start(160);
    ASSERT_TRUE(waitForView(81, 'R', 1, "columns 1-160 of 160  ")) << screen();
    EXPECT_EQ(session.rowText(1).rfind("L01", 0), 0u);
    EXPECT_EQ(session.rowText(25).find(rightMarker), std::string::npos);
    // Without 24-bit colour: the nearest of xterm's 256 for the art's own
    // colour, the terminal's own for the PC's.
    EXPECT_EQ(session.cellAt(1, 81).fg, 203);
    EXPECT_EQ(session.cellAt(1, 82).fg, 7);
    EXPECT_NE(session.rowText(25).find("rows 1-24 of 30"), std::string::npos) << session.rowText(25);
    session.send("\x1b[B");
    ASSERT_TRUE(waitForView(81, 'R', 2, "rows 2-25 of 30")) << screen();
    EXPECT_EQ(session.rowText(1).rfind("L02", 0), 0u);
    session.send("q");
    ASSERT_TRUE(session.waitForExit()) << screen();
}

TEST_F(WideArtTest, ItsOwnColoursShowIn24BitWhereTheTerminalSaysSo) {
    start(160, "truecolor");
    ASSERT_TRUE(waitForView(81, 'R', 1, "columns 1-160 of 160  ")) << screen();
    EXPECT_EQ(session.cellAt(1, 81).fgRgb, 0xF05050u);
    EXPECT_EQ(session.cellAt(1, 82).fgRgb, 0xAAAAAAu);  // the PC's colours as the VGA showed them
    session.send("q");
    ASSERT_TRUE(session.waitForExit());
}

TEST_F(WideArtTest, BinaryArtIsShownAtItsOwnWidthToo) {
    std::ofstream(directory / "ART.BIN", std::ios::binary) << artfiles::bin();
    start(80, "", "ART.BIN");
    ASSERT_TRUE(session.waitFor([](const PtySession& s) {
        return s.rowText(1).rfind("abcd ", 0) == 0 && s.rowText(25).find("columns 1-4 of 4  ") != std::string::npos;
    })) << screen();
    EXPECT_EQ(session.rowText(2).rfind("efgh ", 0), 0u);
    EXPECT_EQ(session.rowText(25).rfind(" Title by Author of Group ", 0), 0u);
    session.send("\r");  // the last file: the program ends
    ASSERT_TRUE(session.waitForExit()) << screen();
    EXPECT_EQ(session.exitStatus(), 0);
}

}  // namespace
