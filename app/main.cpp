// tintshow: shows BBS display files in the terminal. The command line is
// formed first (help and version need no terminal); the viewer then runs
// inside the terminal session, which gives the terminal back on every way
// out.
#include <cstdio>

#include "app/CommandLine.h"
#include "platform/terminal/TerminalSession.h"
#include "viewer/Driver.h"

int main(int argc, char** argv) {
    CommandLine commandLine = formCommandLine(argc, argv);
    switch (commandLine.action) {
        case CommandAction::help:
            for (std::string_view line : helpLines) std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
            return 0;
        case CommandAction::version:
            std::printf("%.*s\n", static_cast<int>(versionLine.size()), versionLine.data());
            return 0;
        case CommandAction::run:
            break;
    }
    return runInTerminal([&] { runViewer(commandLine.argumentText, commandLine.shellNames); });
}
