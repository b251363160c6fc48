// The file watcher on a scratch directory, with a stepped clock: saves in
// place, by rename over the name and in pieces, a file that did not exist
// yet, a link to a file elsewhere, and neighbours that must not count.
#include <gtest/gtest.h>
#include <sys/select.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "platform/host/FileWatcher.h"
#include "tests/files/TempDir.h"
#include "tests/support/FakeHost.h"

using namespace std::chrono_literals;

namespace {
class FileWatcherTest : public ::testing::Test {
protected:
    TempDir dir;
    FakeClock clock;

    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir.at(name), std::ios::binary | std::ios::trunc) << text;
    }
    void append(const std::string& name, const std::string& text) {
        std::ofstream(dir.at(name), std::ios::binary | std::ios::app) << text;
    }
    // Events count from when they are read. The change is not taken before
    // the file has been quiet for 0.4 s, and is taken once after.
    void expectSettlesOnce(FileWatcher& watcher) {
        EXPECT_FALSE(watcher.takeSettledChange());
        clock.now += 399ms;
        EXPECT_FALSE(watcher.takeSettledChange());
        ASSERT_TRUE(watcher.settlesAt().has_value());
        clock.now += 1ms;
        EXPECT_TRUE(watcher.takeSettledChange());
        EXPECT_FALSE(watcher.takeSettledChange());
        EXPECT_FALSE(watcher.settlesAt().has_value());
    }
};

TEST_F(FileWatcherTest, SeesSavesInPlaceAndByRenameOverTheName) {
    write("SHOW.BBS", "one");
    FileWatcher watcher(dir.at("SHOW.BBS"), clock);
    ASSERT_TRUE(watcher.watching());
    EXPECT_FALSE(watcher.takeSettledChange());

    write("SHOW.BBS", "two");
    expectSettlesOnce(watcher);

    write("SHOW.BBS.tmp", "three");
    ASSERT_EQ(std::rename(dir.at("SHOW.BBS.tmp").c_str(), dir.at("SHOW.BBS").c_str()), 0);
    expectSettlesOnce(watcher);

    // The watch now follows the new file: a write in place is seen again.
    clock.now += 1s;
    append("SHOW.BBS", "four");
    expectSettlesOnce(watcher);
}

TEST_F(FileWatcherTest, APieceWrittenBeforeTheFileSettlesStartsTheWaitAgain) {
    write("SHOW.BBS", "old");
    FileWatcher watcher(dir.at("SHOW.BBS"), clock);
    write("SHOW.BBS", "first half");
    EXPECT_FALSE(watcher.takeSettledChange());
    clock.now += 300ms;
    append("SHOW.BBS", ", second half");
    EXPECT_FALSE(watcher.takeSettledChange());
    clock.now += 300ms;
    EXPECT_FALSE(watcher.takeSettledChange());
    clock.now += 100ms;
    EXPECT_TRUE(watcher.takeSettledChange());
}

TEST_F(FileWatcherTest, SeesAFileThatArrivesLaterAndIgnoresItsNeighbours) {
    FileWatcher watcher(dir.at("LATER.BBS"), clock);
    ASSERT_TRUE(watcher.watching());
    write("OTHER.BBS", "x");
    write("LATER.BBS.swp", "x");
    clock.now += 1s;
    EXPECT_FALSE(watcher.takeSettledChange());

    write("LATER.BBS", "here");
    expectSettlesOnce(watcher);
    std::remove(dir.at("LATER.BBS").c_str());
    expectSettlesOnce(watcher);
}

TEST_F(FileWatcherTest, ItsDescriptorIsReadableWhileEventsWait) {
    write("SHOW.BBS", "one");
    FileWatcher watcher(dir.at("SHOW.BBS"), clock);
    auto readable = [&] {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(watcher.fd(), &set);
        timeval none{0, 0};
        return ::select(watcher.fd() + 1, &set, nullptr, nullptr, &none) == 1;
    };
    EXPECT_FALSE(readable());
    write("SHOW.BBS", "two");
    EXPECT_TRUE(readable());
    watcher.takeSettledChange();
    EXPECT_FALSE(readable());
}

// A link to a file elsewhere: only the watch on the file itself sees a
// write to it.
TEST_F(FileWatcherTest, FollowsALinkToAFileInAnotherDirectory) {
    dir.directory("art");
    write("art/REAL.BBS", "one");
    ASSERT_EQ(::symlink(dir.at("art/REAL.BBS").c_str(), dir.at("LINK.BBS").c_str()), 0);
    FileWatcher watcher(dir.at("LINK.BBS"), clock);
    append("art/REAL.BBS", "two");
    expectSettlesOnce(watcher);
}

TEST(FileWatcher, AMissingDirectoryIsNotWatched) {
    FakeClock clock;
    FileWatcher watcher("/nonexistent-tintshow-dir/SHOW.BBS", clock);
    EXPECT_FALSE(watcher.watching());
    EXPECT_FALSE(watcher.takeSettledChange());
}
}  // namespace
