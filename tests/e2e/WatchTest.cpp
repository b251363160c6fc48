// tintshow --watch on a pseudo-terminal read back by libvterm: saves in
// place and by rename over the name are shown, a save that cannot be loaded
// is named on the status row, and a save written in two pieces is shown only
// when finished. Every wait is a predicate over the screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/PagerTexts.h"
#include "tests/e2e/TestDirectory.h"
#include "tests/terminal/PtySession.h"

namespace {
namespace fs = std::filesystem;

std::string crlfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

class WatchTest : public ::testing::Test {
protected:
    WatchTest() {
        directory = freshTestDirectory("watch");
    }
    ~WatchTest() override { fs::remove_all(directory); }

    std::string at(const std::string& name) const { return (directory / name).string(); }
    void save(const std::string& name, const std::string& text) {
        std::ofstream(at(name), std::ios::binary | std::ios::trunc) << text;
    }
    void start(const std::string& file) {
        session.spawn({TINTSHOW_BINARY, "--watch", file}, 25, 80, {{"TERM", "xterm-256color"}},
                      directory.string());
    }
    bool waitForRow(int row, const std::string& text) {
        return session.waitFor([&](const PtySession& s) { return s.rowText(row).rfind(text, 0) == 0; });
    }
    // A page drawn again after a save shows its first rows before its
    // prompt waits; the cursor, hidden while lines are drawn, shows once the
    // prompt has put typed-ahead keys aside, so that keys sent then count.
    bool waitForPrompt(int row, const std::string& text) {
        return session.waitFor([&](const PtySession& s) {
            return s.rowText(row).rfind(text, 0) == 0 && s.terminal().cursorVisible();
        });
    }
    void quit() {
        session.send("\x1b");
        ASSERT_TRUE(session.waitForExit());
        EXPECT_EQ(session.exitStatus(), 0);
    }

    fs::path directory;
    PtySession session;
};

TEST_F(WatchTest, SavesInPlaceAndByRenameAreShown) {
    save("SHOW.BBS", crlfLines({"first version", "same line"}));
    start("SHOW.BBS");
    ASSERT_TRUE(waitForRow(1, "first version"));
    ASSERT_TRUE(waitForRow(25, lastFileBar));

    save("SHOW.BBS", crlfLines({"second version", "same line"}));
    ASSERT_TRUE(waitForPrompt(1, "second version")) << session.rowText(1);
    EXPECT_EQ(session.rowText(2).rfind("same line", 0), 0u);

    // Gone: the status row says so and the last page stays.
    fs::remove(at("SHOW.BBS"));
    ASSERT_TRUE(waitForPrompt(25, " SHOW.BBS: not found ")) << session.rowText(25);
    EXPECT_EQ(session.rowText(1).rfind("second version", 0), 0u);

    save("SHOW.BBS.new", crlfLines({"third version"}));
    ASSERT_EQ(std::rename(at("SHOW.BBS.new").c_str(), at("SHOW.BBS").c_str()), 0);
    ASSERT_TRUE(waitForPrompt(1, "third version")) << session.rowText(1);
    EXPECT_EQ(session.rowText(25), lastFileBar);
    EXPECT_EQ(session.rowText(2).find_first_not_of(' '), std::string::npos);

    // And a save in place after the rename is seen too.
    save("SHOW.BBS", crlfLines({"fourth version"}));
    ASSERT_TRUE(waitForPrompt(1, "fourth version")) << session.rowText(1);
    quit();
}

// The first piece is written while the program waits at the pause prompt;
// a key then makes it take its input, inotify's events included, and the
// screen settles on either the old file's end (the save not taken yet) or
// the half file. Only then is the second piece written.
TEST_F(WatchTest, ASaveWrittenInTwoPiecesIsShownOnlyWhenFinished) {
    std::vector<std::string> old;
    for (int n = 1; n <= 30; ++n) old.push_back("old " + std::to_string(n));
    save("SHOW.BBS", crlfLines(old));
    start("SHOW.BBS");
    ASSERT_TRUE(waitForRow(24, "old 24 " + pauseText));

    int fd = ::open(at("SHOW.BBS").c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    const std::string first = "Part one\r\n";
    const std::string second = "Part two\r\n";
    auto firstWritten = std::chrono::steady_clock::now();
    ASSERT_EQ(::write(fd, first.data(), first.size()), static_cast<ssize_t>(first.size()));
    session.send(" ");
    auto blank = [](const std::string& row) { return row.find_first_not_of(' ') == std::string::npos; };
    auto oldEnd = [](const PtySession& s) {
        return s.rowText(23).rfind("old 30", 0) == 0 && s.rowText(25) == lastFileBar;
    };
    auto halfShown = [&](const PtySession& s) {
        return s.rowText(1).rfind("Part one", 0) == 0 && blank(s.rowText(2)) && blank(s.rowText(23)) &&
               s.rowText(25) == lastFileBar;
    };
    ASSERT_TRUE(session.waitFor([&](const PtySession& s) { return oldEnd(s) || halfShown(s); }));
    if (std::chrono::steady_clock::now() - firstWritten > std::chrono::milliseconds(300))
        GTEST_SKIP() << "the second piece could not follow the first within the settle time";
    EXPECT_FALSE(halfShown(session));

    ASSERT_EQ(::write(fd, second.data(), second.size()), static_cast<ssize_t>(second.size()));
    ::close(fd);
    ASSERT_TRUE(session.waitFor([&](const PtySession& s) {
        return s.rowText(1).rfind("Part one", 0) == 0 && s.rowText(2).rfind("Part two", 0) == 0 &&
               s.rowText(25) == lastFileBar && s.terminal().cursorVisible();
    })) << session.rowText(1);
    quit();
}
}  // namespace
