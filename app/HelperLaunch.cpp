// Finding and starting the helper programs in libexec.
#include "app/HelperLaunch.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "text/SafeText.h"

int runHelperProgram(char** argv, std::string_view program, std::string_view mode) {
    char self[PATH_MAX];
    // readlink writes no null at the end, so the string below is built from the length it returns.
    ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path = length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string();
    // Keeps the final "/": "/usr/bin/tintshow" gives "/usr/bin/", and the installed path becomes
    // "/usr/bin/../libexec/tintshow/" with the program's name.
    std::string directory = path.substr(0, path.rfind('/') + 1);
    std::string installed = directory + "../libexec/tintshow/" + std::string(program);
    for (const std::string& candidate : {directory + std::string(program), installed}) {
        if (::access(candidate.c_str(), X_OK) != 0) continue;
        argv[0] = const_cast<char*>(candidate.c_str());
        ::execv(candidate.c_str(), argv);
        // Reached only when execv failed, as a successful call does not return. The second
        // candidate is then not tried.
        std::fprintf(stderr, "tintshow: cannot run %s: %s\n", safeText(candidate).c_str(), std::strerror(errno));
        return 2;
    }
    std::fprintf(stderr, "tintshow: %s needs %s, which is not there\n", std::string(mode).c_str(),
                 safeText(installed).c_str());
    return 2;
}
