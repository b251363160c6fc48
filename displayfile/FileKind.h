// What an entry that is not a regular file is, in the words a message names
// it by: only regular files are read as display files, and a refusal says
// what was found instead.
#pragma once

#include <sys/stat.h>

#include <string>

inline std::string kindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a regular file";
}
