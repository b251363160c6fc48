// What a test wrote into a temporary stdio file, read back from its start.
#pragma once

#include <cstdio>
#include <string>

// The whole of `file`, which is closed afterwards.
inline std::string contentsAndClose(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, got);
    std::fclose(file);
    return text;
}
