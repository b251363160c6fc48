// A shell command line run for a test, its standard output read whole.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct Ran {
    int status = -1;
    std::string out;
};

// Runs a shell command line and reads its standard output (a pipe).
inline Ran run(const std::string& commandLine) {
    Ran ran;
    std::FILE* pipe = popen(commandLine.c_str(), "r");
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) ran.out.append(buffer, n);
    int status = pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}
