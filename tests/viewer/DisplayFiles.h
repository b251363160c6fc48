// Display files for the pager and driver tests, written into a scratch
// directory that is the current directory while a test runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Lines "line 1" to "line n".
std::vector<std::string> numberedLines(int n);
// Writes the lines with CRLF line ends as `name` in the current directory.
void writeDisplayFile(const std::string& name, const std::vector<std::string>& lines);

// A fresh empty directory made current for the life of the object.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};
