// Standard input kept in a file of its own for the run.
#include "app/StandardInput.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "displayfile/Limits.h"

// The file goes first, since rmdir removes only an empty directory; an empty name means that
// nothing was made.
StandardInputFile::~StandardInputFile() {
    if (!file_.empty()) ::unlink(file_.c_str());
    if (!directory_.empty()) ::rmdir(directory_.c_str());
}

bool StandardInputFile::take(std::vector<std::string>& arguments, std::string& error) {
    std::string* dash = nullptr;
    for (std::string& argument : arguments)
        if (argument == "-") dash = &argument;
    if (dash == nullptr) return true;
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/tintshow-XXXXXX";
    // mkdtemp writes the name it made over the X's in place, so pattern holds the real path
    // afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "standard input cannot be kept in " + pattern + ": " + std::strerror(errno);
        return false;
    }
    // Noted before the file is opened, so that the destructor removes the directory on the
    // failures below too.
    directory_ = pattern;
    file_ = directory_ + "/STDIN.BBS";
    std::FILE* out = std::fopen(file_.c_str(), "wb");
    if (out == nullptr) {
        error = "standard input cannot be kept in " + file_ + ": " + std::strerror(errno);
        file_.clear();
        return false;
    }
    // Read once, and no more than the largest display file the viewer holds.
    std::size_t total = 0;
    char buffer[65536];
    // The limit is tested before each read, so the copy can pass it by up to one buffer.
    for (std::size_t n; total <= wholeFileLimit && (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
        total += n;
        if (std::fwrite(buffer, 1, n, out) != n) break;
    }
    bool failed = std::ferror(stdin) != 0 || std::ferror(out) != 0;
    // Kept before fclose, which may change errno.
    int reason = errno;
    if (std::fclose(out) != 0) failed = true;
    if (failed) {
        error = "standard input cannot be read: " + std::string(std::strerror(reason));
        // The arguments are still untouched here; the partial file is left to the destructor.
        return false;
    }
    *dash = file_;
    return true;
}
