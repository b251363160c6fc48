// The file watcher on a scratch directory, with a stepped clock: saves in
// place, by rename over the name and in pieces, a file that did not exist
// yet, a link to a file elsewhere, and neighbours that must not count.
#include <gtest/gtest.h>
#include <sys/select.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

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

// The directory removed and made again (a checkout, an unpacked archive):
// looked for once a second, watched again when it is back, and the file
// counts as changed each time; the user is told both.
TEST_F(FileWatcherTest, ADirectoryRemovedAndMadeAgainIsWatchedAgain) {
    dir.directory("art");
    write("art/SHOW.BBS", "one");
    FileWatcher watcher(dir.at("art/SHOW.BBS"), clock);
    ASSERT_TRUE(watcher.watching());
    EXPECT_TRUE(watcher.takeNotices().empty());
    std::filesystem::remove_all(dir.at("art"));
    expectSettlesOnce(watcher);
    EXPECT_FALSE(watcher.watching());
    EXPECT_EQ(watcher.takeNotices(),
              std::vector<std::string>{"the directory " + dir.at("art") + " is gone: looking for it once a second"});
    ASSERT_TRUE(watcher.wakeAt().has_value()) << "a look is due without any event";
    clock.now += 1s;
    EXPECT_FALSE(watcher.takeSettledChange());
    dir.directory("art");
    write("art/SHOW.BBS", "two");
    EXPECT_FALSE(watcher.takeSettledChange()) << "not looked for before its second is up";
    clock.now += 1s;
    expectSettlesOnce(watcher);
    EXPECT_TRUE(watcher.watching());
    EXPECT_EQ(watcher.takeNotices(), std::vector<std::string>{"the directory " + dir.at("art") + " is back: watching it again"});
    // Watched by inotify again: a save is seen with no look.
    append("art/SHOW.BBS", "three");
    expectSettlesOnce(watcher);
    EXPECT_TRUE(watcher.takeNotices().empty());
}

// Without inotify the file is looked at once a second: a save in place, a
// rename over the name, a removal and a new file are all seen, and the user
// is told once.
TEST_F(FileWatcherTest, WithoutInotifyTheFileIsLookedAtOnceASecond) {
    write("SHOW.BBS", "one");
    FileWatcher watcher(dir.at("SHOW.BBS"), clock, FileWatcher::defaultSettle, WatchMethod::polling);
    EXPECT_FALSE(watcher.watching());
    EXPECT_EQ(watcher.fd(), -1);
    EXPECT_EQ(watcher.takeNotices(), std::vector<std::string>{"watching without inotify: the file is looked at once a second"});
    EXPECT_EQ(watcher.wakeAt(), clock.now + 1s);
    auto seenAfterALook = [&] {
        EXPECT_FALSE(watcher.takeSettledChange());
        clock.now += 1s;
        expectSettlesOnce(watcher);
        clock.now += 1s;
        EXPECT_FALSE(watcher.takeSettledChange()) << "no change, nothing seen";
    };
    append("SHOW.BBS", "two");
    seenAfterALook();
    write("SHOW.BBS.tmp", "one");
    ASSERT_EQ(std::rename(dir.at("SHOW.BBS.tmp").c_str(), dir.at("SHOW.BBS").c_str()), 0);
    seenAfterALook();
    std::remove(dir.at("SHOW.BBS").c_str());
    seenAfterALook();
    write("SHOW.BBS", "back");
    seenAfterALook();
    EXPECT_TRUE(watcher.takeNotices().empty()) << "said once";
}

TEST(FileWatcher, AMissingDirectoryIsLookedForUntilItComes) {
    TempDir dir;
    FakeClock clock;
    FileWatcher watcher(dir.at("later/SHOW.BBS"), clock);
    EXPECT_FALSE(watcher.watching());
    EXPECT_EQ(watcher.takeNotices().size(), 1u);
    EXPECT_FALSE(watcher.takeSettledChange());
    dir.directory("later");
    clock.now += 1s;
    EXPECT_FALSE(watcher.takeSettledChange());
    EXPECT_TRUE(watcher.watching());
    clock.now += 400ms;
    EXPECT_TRUE(watcher.takeSettledChange());
}
}  // namespace
