// The program at the limits of the machine: exhausted memory is a run-time
// failure like any other, reported through the error trap, and the program
// ends in order. After the orderly end's line end the screen has moved up
// one row, so a message shown on row 22 is read on row 21.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/e2e/FailureFixture.h"

namespace {
// One small file is shown fine within this limit; the listing of the many
// long names below needs far more.
constexpr int addressSpaceKb = 16000;
constexpr int manyNames = 30000;

class MemoryLimitTest : public FailureTest {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "AddressSanitizer cannot run in a limited address space";
#endif
    }
    void startLimited(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {"/bin/sh", "-c", "ulimit -v " + std::to_string(addressSpaceKb) + " && exec \"$@\"",
                                         "sh", TINTSHOW_BINARY};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        session.spawn(argv, 25, 80, {{"TERM", "xterm-256color"}, {"NO_COLOR", ""}}, directory.string());
    }
};
}  // namespace

TEST_F(MemoryLimitTest, ASmallFileIsShownWithinTheLimit) {
    writeBytes("A.BBS", "small\r\n");
    startLimited({"A.BBS"});
    ASSERT_TRUE(waitForRowText(10, "Strike any key to begin")) << screenDump();
    session.send("\x1b");
    expectTerminalGivenBack();
}

TEST_F(MemoryLimitTest, AListingTooLargeForMemoryIsFailureSeven) {
    std::string stem(240, 'n');
    for (int i = 0; i < manyNames; ++i) {
        std::filesystem::path file = path(stem + std::to_string(100000 + i) + ".BBS");
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << file;
        ::close(fd);
    }
    startLimited({"*.BBS"});
    ASSERT_TRUE(waitForRowText(23, "Program will terminate in 5 seconds")) << screenDump();
    EXPECT_TRUE(centredOnRow(21, " ++ TRACEBACK: 7"));
    EXPECT_TRUE(centredOnRow(22, ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<"));
    session.send(" ");
    expectTerminalGivenBack();
}

// ---------------------------------------------------------------------------
// Huge files: the load stops once its failure is certain, and an interrupt
// ends it between two blocks. The holes of a sparse file read as NUL bytes,
// which the loader drops, so reading all of this one would take minutes.

namespace {
constexpr off_t hugeSize = off_t{64} << 30;

// Bytes the process has read so far, from /proc; -1 once it is gone.
long long bytesRead(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

class HugeFileTest : public FailureTest {
protected:
    // The head at `offset`, holes before it and after it to the huge size.
    void writeSparse(const std::string& name, std::string_view head, off_t offset = 0) {
        writeBytes(name, "");
        int fd = ::open(path(name).c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, head.data(), head.size(), offset), static_cast<ssize_t>(head.size()));
        ::close(fd);
        ASSERT_EQ(::truncate(path(name).c_str(), hugeSize), 0);
    }
};

struct CertainFailure {
    const char* name;
    off_t offset;
    std::string head;
    const char* report;
};

void PrintTo(const CertainFailure& c, std::ostream* out) { *out << c.name; }

class CertainFailureTest : public HugeFileTest, public ::testing::WithParamInterface<CertainFailure> {};

std::string fourThousandLinesAndOneBegun() {
    std::string text;
    for (int i = 0; i < 4000; ++i) text += "x\r\n";
    return text + "y";
}
}  // namespace

// A line too long for a data block, or a line past the last one the store
// can number: nothing after it can change the outcome, so the holes after
// it are never read (they would take over a minute).
TEST_P(CertainFailureTest, EndsTheLoadAtOnce) {
    const CertainFailure& c = GetParam();
    writeSparse("HUGE.BBS", c.head, c.offset);
    start({"HUGE.BBS"});
    ASSERT_TRUE(waitForRowText(2, "TINTSHOW version")) << screenDump();
    session.send(" ");
    ASSERT_TRUE(waitForRowText(21, c.report)) << screenDump();
    expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, CertainFailureTest,
    ::testing::Values(CertainFailure{"LongFirstLine", 0, std::string(100000, 'A'), "ECode error: 10, Element: 1"},
                      // Past the part that is read whole for the other dialects.
                      CertainFailure{"LongLineAfterHoles", off_t{9} << 20, std::string(100000, 'A'),
                                     "ECode error: 10, Element: 1"},
                      CertainFailure{"LineAfterTheLast", 0, fourThousandLinesAndOneBegun(),
                                     "ECode error: 8, Element: 4001"}),
    [](const ::testing::TestParamInfo<CertainFailure>& param) { return std::string(param.param.name); });

class InterruptedLoadTest : public HugeFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(InterruptedLoadTest, EndsTheLoad) {
    writeSparse("HOLES.BBS", "");
    start({"HOLES.BBS"});
    // The 2-second wait for a single match, cut short; then the load runs.
    ASSERT_TRUE(waitForRowText(2, "TINTSHOW version")) << screenDump();
    session.send(" ");
    ASSERT_TRUE(session.waitFor([](const PtySession& s) { return bytesRead(s.pid()) > (64 << 20); }, timeout))
        << screenDump();
    session.signal(GetParam());
    ASSERT_TRUE(session.waitForExit(std::chrono::seconds(5))) << screenDump();
    expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(Failures, InterruptedLoadTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param) { return std::string(sigabbrev_np(param.param)); });
