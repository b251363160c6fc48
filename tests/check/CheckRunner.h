// A check run in the test's process: options in, status and both streams
// out, and files written into the current (scratch) directory.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

#include "check/CheckRun.h"
#include "tests/support/FileContents.h"

struct CheckResult {
    int status;
    std::string out;
    std::string err;
};

inline CheckResult checked(const check::CheckOptions& options) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int status = check::runCheck(options, out, err);
    return {status, contentsAndClose(out), contentsAndClose(err)};
}

inline check::CheckOptions checking(std::vector<std::string> paths) {
    check::CheckOptions options;
    options.paths = std::move(paths);
    options.jobs = 2;
    return options;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
