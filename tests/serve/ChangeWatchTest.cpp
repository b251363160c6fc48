// The server's parts without HTTP: the change watch by inotify and by
// polling, and which addresses are loopback ones.
#include <gtest/gtest.h>

#include "serve/ChangeWatch.h"
#include "serve/SiteServer.h"
#include "tests/files/TempDir.h"

using serve::ChangeWatch;

TEST(ChangeWatch, SeesAFileRewrittenAndADirectoryGainingAFileEitherWay) {
    for (ChangeWatch::Method method : {ChangeWatch::Method::inotify, ChangeWatch::Method::polling}) {
        TempDir dir;
        dir.file("A.BBS", "one\r\n");
        ChangeWatch watch(method);
        std::uint64_t file = watch.watch(dir.at("A.BBS"), false);
        std::uint64_t directory = watch.watch(dir.path, true);
        EXPECT_FALSE(watch.waitForChange(dir.at("A.BBS"), file, std::chrono::milliseconds(0)));
        dir.file("A.BBS", "two, longer\r\n");
        EXPECT_TRUE(watch.waitForChange(dir.at("A.BBS"), file, std::chrono::seconds(20)));
        if (method == ChangeWatch::Method::inotify) {
            EXPECT_TRUE(watch.usesInotify());
            // A directory's index hears of its files; a poll sees the directory itself.
            EXPECT_TRUE(watch.waitForChange(dir.path, directory, std::chrono::seconds(20)));
        } else {
            EXPECT_FALSE(watch.usesInotify());
        }
        directory = watch.watch(dir.path, true);
        dir.file("B.BBS", "new\r\n");
        EXPECT_TRUE(watch.waitForChange(dir.path, directory, std::chrono::seconds(20)));
        // Stopped, it wakes every waiter and tells no change.
        watch.stop();
        EXPECT_FALSE(watch.waitForChange(dir.at("A.BBS"), watch.watch(dir.at("A.BBS"), false), std::chrono::seconds(20)));
    }
}

TEST(ServeAddresses, LoopbackOnesAreTold) {
    for (const char* address : {"127.0.0.1", "127.1.2.3", "::1", "localhost"}) EXPECT_TRUE(serve::loopbackAddress(address)) << address;
    for (const char* address : {"0.0.0.0", "::", "10.0.0.1", "128.0.0.1", "127.0.0.1.example", ""})
        EXPECT_FALSE(serve::loopbackAddress(address)) << address;
}
