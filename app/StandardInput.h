// "-" on the command line: standard input, read once into a private file
// that the viewer then lists and opens like any other. The file and its
// directory go when the run ends.
#pragma once

#include <string>
#include <vector>

class StandardInputFile {
public:
    StandardInputFile() = default;
    ~StandardInputFile();
    StandardInputFile(const StandardInputFile&) = delete;
    StandardInputFile& operator=(const StandardInputFile&) = delete;

    // Replaces the one argument "-" (before any "--" or after it) by the
    // path of a file holding standard input; false, with `error` set, when
    // it cannot be read or kept. Arguments without "-" are left alone.
    bool take(std::vector<std::string>& arguments, std::string& error);

private:
    std::string directory_;
    std::string file_;
};
