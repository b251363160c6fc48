// Inputs and outputs nobody on the project chose: what is not a regular
// file is named with its kind and never read (nothing hangs), a report that
// cannot be written fails the run, a silly -j is cut down, and file names
// reach the report with no control byte.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "tests/check/CheckRunner.h"
#include "tests/viewer/DisplayFiles.h"

namespace {
class CheckHostileTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;
};

TEST_F(CheckHostileTest, WhatIsNoRegularFileIsNamedAndNotRead) {
    ASSERT_EQ(::mkfifo("PIPE.BBS", 0600), 0);
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, "SOCK.BBS");
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::filesystem::create_symlink("/dev/zero", "ZERO.BBS");
    std::filesystem::create_symlink("NOWHERE.BBS", "DANGLING.BBS");
    writeFile("GOOD.BBS", "@cls@\r\n");
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"PIPE.BBS", "tintshow: PIPE.BBS: a FIFO, not a regular file: not read\n"},
        {"SOCK.BBS", "tintshow: SOCK.BBS: a socket, not a regular file: not read\n"},
        {"ZERO.BBS", "tintshow: ZERO.BBS: a character device, not a regular file: not read\n"},
        {"DANGLING.BBS", "tintshow: DANGLING.BBS: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        CheckResult result = checked(checking({c.path, "GOOD.BBS"}));
        EXPECT_EQ(result.status, check::statusFailure) << c.path;
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(result.out.rfind("GOOD.BBS:1:1: warning: code-case", 0), 0u) << result.out;
    }
    // A walk passes them by, counted.
    check::CheckOptions walk = checking({"."});
    walk.verbose = true;
    CheckResult walked = checked(walk);
    EXPECT_EQ(walked.status, check::statusClean) << walked.err;
    EXPECT_NE(walked.err.find("checked 1 files"), std::string::npos) << walked.err;
    EXPECT_NE(walked.err.find("4 of other kinds"), std::string::npos) << walked.err;
    ::close(sock);
}

TEST_F(CheckHostileTest, AReportThatCannotBeWrittenFailsTheRun) {
    writeFile("GOOD.BBS", "@cls@\r\n");
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(check::runCheck(checking({"GOOD.BBS"}), full, err), check::statusFailure);
    std::fclose(full);
    EXPECT_EQ(contentsAndClose(err), "tintshow: cannot write the report to standard output: No space left on device\n");
}

TEST_F(CheckHostileTest, ManyJobsAreCutDown) {
    writeFile("GOOD.BBS", "@cls@\r\n");
    check::CheckOptions options = checking({"GOOD.BBS"});
    options.jobs = 1 << 30;
    CheckResult result = checked(options);
    EXPECT_EQ(result.status, check::statusClean);
    EXPECT_EQ(result.err, "tintshow: warning: -j asks for more than the 256 threads a check starts; using 256\n");
}

TEST_F(CheckHostileTest, FileNamesReachTheReportWithoutControlBytes) {
    std::string name = "\x1b]0;owned\x07\x1b[2J\x9b" "1m.BBS";
    writeFile(name, "@cls@\r\n");
    writeFile("\xc3\xa4.BBS", "@cls@\r\n");
    for (check::Format format : {check::Format::text, check::Format::json, check::Format::github, check::Format::sarif}) {
        check::CheckOptions options = checking({"."});
        options.format = format;
        CheckResult result = checked(options);
        for (char c : result.out) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
        EXPECT_EQ(result.out.find('\x7f'), std::string::npos);
        if (format == check::Format::text) {
            // A UTF-8 name stays as the file system spells it.
            EXPECT_NE(result.out.find("./\xc3\xa4.BBS:1:1:"), std::string::npos) << result.out;
            EXPECT_NE(result.out.find("./^[]0;owned^G^[[2J\\x9B1m.BBS:1:1:"), std::string::npos) << result.out;
        }
    }
    // And on standard error: a FIFO and a missing file by such names.
    ASSERT_EQ(::mkfifo(("F" + name).c_str(), 0600), 0);
    CheckResult messages = checked(checking({"F" + name, "N" + name}));
    EXPECT_EQ(messages.err,
              "tintshow: N^[]0;owned^G^[[2J\\x9B1m.BBS: No such file or directory\n"
              "tintshow: F^[]0;owned^G^[[2J\\x9B1m.BBS: a FIFO, not a regular file: not read\n");
}
}  // namespace

namespace {
// Out of memory while one file is read or checked is that file's error:
// the others are still reported, and the status says the run failed.
TEST_F(CheckHostileTest, OutOfMemoryIsAnErrorOfThatFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run in a limited address space";
#endif
    writeFile("GOOD.BBS", "@cls@\r\n");
    std::ofstream("HUGE.BBS").close();
    std::filesystem::resize_file("HUGE.BBS", 250u << 20);  // sparse: nothing is written
    std::string command = std::string("ulimit -v 200000; exec '") + TINTSHOW_BINARY +
                          "' --check -j 1 HUGE.BBS GOOD.BBS > out 2> err";
    int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), check::statusFailure);
    EXPECT_EQ(fileBytes("err"), "tintshow: HUGE.BBS: out of memory while checking it\n");
    EXPECT_EQ(fileBytes("out").rfind("GOOD.BBS:1:1: warning: code-case:", 0), 0u);
}
}  // namespace
