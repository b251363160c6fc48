// Scratch display files for the viewer tests.
#include "tests/viewer/DisplayFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>


// Makes numbered text, writes it out as display files, and gives a test its own current directory,
// in which relative file names then land.
std::vector<std::string> numberedLines(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

void writeDisplayFile(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(name, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
}

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test name and process id together keep tests running at the same time out of each
    // other's directories.
    path_ = std::filesystem::path(::testing::TempDir()) /
            ("tintshow-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
             std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    // Leave the directory before removing it. The error_code overload keeps a failed removal from
    // throwing out of the destructor.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
