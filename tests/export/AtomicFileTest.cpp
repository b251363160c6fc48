// Writing an output whole or not at all.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>

#include "export/AtomicFile.h"
#include "tests/export/ExportSamples.h"
#include "tests/files/TempDir.h"

TEST(AtomicFile, ReplacesAnExistingFileWithTheNewBytes) {
    TempDir dir;
    // The old contents are longer than the new, so overwriting them in place without truncating
    // would leave a tail that the comparison catches.
    dir.file("MENU-001.txt", "old contents that are longer than the new");
    writeFileAtomically(dir.at("MENU-001.txt"), "new");
    EXPECT_EQ(readFile(dir.at("MENU-001.txt")), "new");
    EXPECT_EQ(entries(dir.path), std::vector<std::string>{"MENU-001.txt"});
    EXPECT_EQ(std::filesystem::status(dir.at("MENU-001.txt")).permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::others_read);
}

TEST(AtomicFile, AFailedWriteNamesTheFileAndLeavesTheOldOneWhole) {
    TempDir dir;
    dir.file("PAGE.png", "the old page");
    // A file size limit makes the write fail part-way, as a full disk does;
    // its signal must not kill the writer.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again. At 1000 bytes, the 5000
    // to be written cannot all fit.
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string message;
    try {
        writeFileAtomically(dir.at("PAGE.png"), std::string(5000, 'x'));
    } catch (const WriteError& e) {
        message = e.message;
    }
    // The limit holds for the whole process, so it is restored before the checks, which may need
    // to write output of their own.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(message, dir.at("PAGE.png") + ": File too large");
    EXPECT_EQ(readFile(dir.at("PAGE.png")), "the old page");
    EXPECT_EQ(entries(dir.path), std::vector<std::string>{"PAGE.png"}) << "no temporary is left";
}

TEST(AtomicFile, AnUnwritableOrMissingDirectoryIsAClearError) {
    TempDir dir;
    dir.directory("locked", 0555);
    // Root is not held back by permission bits and could write into the 0555 directory, so the
    // test has to run as an ordinary user.
    AsOrdinaryUser ordinary;
    ASSERT_TRUE(ordinary.active);
    for (std::string path : {dir.at("locked/X-001.txt"), dir.at("missing/X-001.txt")}) {
        try {
            writeFileAtomically(path, "x");
            ADD_FAILURE() << path << " was written";
        } catch (const WriteError& e) {
            EXPECT_TRUE(e.message.starts_with(path + ": ")) << e.message;
            // Either reason is accepted for either path, since an ordinary user can be refused at
            // a parent directory before a missing one is noticed.
            EXPECT_TRUE(e.message.ends_with("Permission denied") || e.message.ends_with("No such file or directory"))
                << e.message;
        }
    }
    EXPECT_TRUE(entries(dir.at("locked")).empty());
}

TEST(AtomicFile, AnOutputIsNoMoreReadableThanItsInput) {
    TempDir dir;
    dir.file("PRIVATE.BBS", "secret", 0600);
    dir.file("OPEN.BBS", "open", 0644);
    // The umask is fixed so that the expected modes do not depend on the caller's. 022 leaves 0600
    // and 0644 as they are and turns 0666 into 0644.
    mode_t mask = umask(022);
    writeFileAtomically(dir.at("PRIVATE-001.txt"), "x", outputModeFor(dir.at("PRIVATE.BBS")));
    writeFileAtomically(dir.at("OPEN-001.txt"), "x", outputModeFor(dir.at("OPEN.BBS")));
    dir.file("WIDE.BBS", "wide", 0666);
    writeFileAtomically(dir.at("WIDE-001.txt"), "x", outputModeFor(dir.at("WIDE.BBS")));
    umask(mask);
    auto mode = [&](const char* name) {
        struct stat status {};
        stat(dir.at(name).c_str(), &status);
        // The mask drops the file type bits that st_mode also holds.
        return status.st_mode & 0777;
    };
    EXPECT_EQ(mode("PRIVATE-001.txt"), 0600u);
    EXPECT_EQ(mode("OPEN-001.txt"), 0644u);
    EXPECT_EQ(mode("WIDE-001.txt"), 0644u) << "the umask still narrows";
}

namespace {
// A signal handler may write to an object of this type; an ordinary int would not do.
volatile std::sig_atomic_t terminations = 0;
void countTermination(int) { terminations = terminations + 1; }
}  // namespace

TEST(AtomicFile, ASignalThatEndsTheProgramRemovesTheTemporaryFirst) {
    TempDir dir;
    struct sigaction counting {}, before {};
    counting.sa_handler = countTermination;
    // The counting handler must be in place before the signal is raised, because the default
    // action of SIGTERM would end the test program.
    sigaction(SIGTERM, &counting, &before);
    terminations = 0;
    std::string message;
    {
        // The inner scope destroys the file before the count is checked for 1, so the held signal
        // has been delivered by then.
        AtomicFile file(dir.at("OUT.txt"));
        file.write("half");
        EXPECT_EQ(entries(dir.path).size(), 1u);
        raise(SIGTERM);
        EXPECT_EQ(terminations, 0) << "held while the temporary exists";
        try {
            // This write finds the signal pending, removes the temporary and throws. If it did not
            // throw, `message` would stay empty and the last check would fail.
            file.write("the rest");
        } catch (const WriteError& e) {
            message = e.message;
        }
        EXPECT_TRUE(entries(dir.path).empty()) << "gone before the signal is let through";
    }
    EXPECT_EQ(terminations, 1);
    sigaction(SIGTERM, &before, nullptr);
    EXPECT_EQ(message, dir.at("OUT.txt") + ": Interrupted system call");
}

TEST(AtomicFile, ATemporaryOfAKilledRunIsSweptAndNoOtherFile) {
    TempDir dir;
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    // The child must be reaped: until then its process number still counts as existing, and the
    // temporary would not look stale.
    waitpid(gone, nullptr, 0);
    std::string stale = ".tintshow-" + std::to_string(gone) + "-a1B2c3.part";
    // The parent of the test is still running, so a temporary with its number must be kept.
    std::string live = ".tintshow-" + std::to_string(getppid()) + "-a1B2c3.part";
    // Of the five names, only `stale` has both a dead process number and a six-character ending.
    // The others have a live process, a number with a letter in it, an ordinary output name and an
    // ending of three characters, so four files remain.
    for (std::string name : {stale, live, std::string(".tintshow-12x-a1B2c3.part"), std::string("MENU-001.txt"),
                             ".tintshow-" + std::to_string(gone) + "-abc.part"})
        dir.file(name);
    EXPECT_EQ(removeStaleTemporaries(dir.path), std::vector<std::string>{dir.at(stale)});
    EXPECT_EQ(entries(dir.path).size(), 4u);
}
