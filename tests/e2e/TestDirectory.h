// A directory of its own for each end-to-end test: under the test
// framework's temporary directory, named for the kind of test, the test
// ('/' of a parameterised name made '-') and the process, and empty.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path freshTestDirectory(const std::string& kind) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '-';
    std::filesystem::path directory =
        std::filesystem::path(::testing::TempDir()) / ("tintshow-" + kind + "-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    return directory;
}
