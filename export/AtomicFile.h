// Writing an output file whole or not at all: the bytes go to a temporary
// name in the same directory, are flushed to the disk, and only then take
// the final name, so an existing file is replaced only by a complete one,
// even when a signal or a file size limit comes in between.
#pragma once

#include <string>
#include <string_view>

struct WriteError {
    std::string message;  // "PATH: reason"
};

// Throws WriteError naming the file and the reason; no temporary is left.
void writeFileAtomically(const std::string& path, std::string_view bytes);
