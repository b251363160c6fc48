// Writing an output whole or not at all.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>

#include "export/AtomicFile.h"
#include "tests/export/ExportSamples.h"
#include "tests/files/TempDir.h"

// Writes through writeFileAtomically into a temporary directory, then checks the target's bytes
// and lists the directory, so that a stray extra file is noticed as well. Failures must arrive as
// a WriteError whose message is the path, a colon and the system's reason.
TEST(AtomicFile, ReplacesAnExistingFileWithTheNewBytes) {
    TempDir dir;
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
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be
    // restored without privileges.
    rlimit small = old;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string message;
    try {
        writeFileAtomically(dir.at("PAGE.png"), std::string(5000, 'x'));
    } catch (const WriteError& e) {
        message = e.message;
    }
    // The limit holds for the whole process, so it is lifted before anything else is written.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(message, dir.at("PAGE.png") + ": File too large");
    EXPECT_EQ(readFile(dir.at("PAGE.png")), "the old page");
    EXPECT_EQ(entries(dir.path), std::vector<std::string>{"PAGE.png"}) << "no temporary is left";
}

TEST(AtomicFile, AnUnwritableOrMissingDirectoryIsAClearError) {
    TempDir dir;
    dir.directory("locked", 0555);
    // Permission bits do not stop root, so the locked directory would accept the file without
    // this.
    AsOrdinaryUser ordinary;
    ASSERT_TRUE(ordinary.active);
    for (std::string path : {dir.at("locked/X-001.txt"), dir.at("missing/X-001.txt")}) {
        try {
            writeFileAtomically(path, "x");
            ADD_FAILURE() << path << " was written";
        } catch (const WriteError& e) {
            EXPECT_TRUE(e.message.starts_with(path + ": ")) << e.message;
            EXPECT_TRUE(e.message.ends_with("Permission denied") || e.message.ends_with("No such file or directory"))
                << e.message;
        }
    }
    EXPECT_TRUE(entries(dir.at("locked")).empty());
}
