// Finding and starting tintshow-serve.
#include "app/ServeLaunch.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "text/SafeText.h"

// The candidates are tried in order, beside this program first, and the first that is executable
// replaces this process, so the loop ends at its exec, run or failed.
int launchServer(char** argv) {
    char self[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program = length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string();
    // rfind + 1 keeps the slash: /usr/bin/tintshow gives /usr/bin/.
    std::string directory = program.substr(0, program.rfind('/') + 1);
    std::string installed = directory + "../libexec/tintshow/tintshow-serve";
    for (const std::string& path : {directory + "tintshow-serve", installed}) {
        if (::access(path.c_str(), X_OK) != 0) continue;
        argv[0] = const_cast<char*>(path.c_str());
        ::execv(path.c_str(), argv);
        std::fprintf(stderr, "tintshow: cannot run %s: %s\n", safeText(path).c_str(), std::strerror(errno));
        return 2;
    }
    std::fprintf(stderr, "tintshow: --serve needs %s, which is not there\n", safeText(installed).c_str());
    return 2;
}
