// Reading a file for the check without trusting what it is: opened without
// blocking (a FIFO never hangs the run), checked to be a regular file
// before a byte is read, and read up to the largest display file the
// viewer can hold, so no input grows memory without a limit.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "displayfile/FileKind.h"

namespace check {

// More bytes than the line store can hold in any arrangement of lines.
constexpr std::size_t mostBytesRead = std::size_t{4000} * (65521 + 2);

struct ReadFacts {
    mode_t mode = 0;            // the file's permission bits and type
    std::size_t fileSize = 0;   // as fstat gives it
    bool truncated = false;     // only the first mostBytesRead bytes were read
};

// The file into `bytes` (at most `limit` bytes); false with the reason in
// `problem` (the kind of file it is when it is not a regular one).
bool readRegularFile(const std::string& path, std::string& bytes, ReadFacts& facts, std::string& problem,
                     std::size_t limit = mostBytesRead);

using ::kindOfFile;

}  // namespace check
