// The files a check covers: a file named as it is, a directory walked for
// the files the viewer would show, a DOS pattern matched in its directory.
#pragma once

#include <functional>
#include <string>

namespace check {

struct CheckedFile {
    std::string path;      // as the host opens it
    std::string hostName;  // its last part
    bool named = false;    // named on the command line itself, not found by a walk or a pattern
};

using FileSink = std::function<void(CheckedFile)>;

// Hands on the files of one command-line path as they are found. Returns
// false, with `problem` naming the path and the reason, when it or a
// directory under it cannot be read; what could be read is handed on all
// the same.
bool collectFiles(const std::string& path, const FileSink& onFile, std::string& problem);

}  // namespace check
