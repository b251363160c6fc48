// tintshow: shows BBS display files in the terminal. A command line without
// options is the DOS form, read as the DOS program read it; long options
// choose the other modes. Help and version need no terminal; the viewer runs
// inside the terminal session, which gives the terminal back on every way
// out, and runGuarded catches whatever might get past it.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Help.h"
#include "app/LastDefence.h"
#include "app/Options.h"
#include "platform/terminal/TerminalSession.h"
#include "viewer/Driver.h"

namespace {
int runView(const CommandLine& commandLine) {
    switch (commandLine.action) {
        case CommandAction::help:
            std::fputs(helpText().c_str(), stdout);
            return 0;
        case CommandAction::version:
            std::printf("%.*s\n", static_cast<int>(versionLine.size()), versionLine.data());
            return 0;
        case CommandAction::run:
            break;
    }
    return runInTerminal([&] { runViewer(commandLine.argumentText, commandLine.shellNames); });
}

int runProgram(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!hasOptions(arguments)) return runView(formCommandLine(arguments));

    std::string error;
    std::optional<ParsedOptions> options = parseOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "tintshow: %s (tintshow --help lists the options)\n", error.c_str());
        return 2;
    }
    if (options->has("help")) return runView(CommandLine{CommandAction::help, {}, {}});
    if (options->has("version")) return runView(CommandLine{CommandAction::version, {}, {}});
    // Each mode that is not the viewer takes the parsed options here.

    // The viewer: the operands are the DOS form's pattern and switch.
    std::vector<std::string> dosArguments{"--"};
    dosArguments.insert(dosArguments.end(), options->operands.begin(), options->operands.end());
    return runView(formCommandLine(dosArguments));
}
}  // namespace

int main(int argc, char** argv) {
    return runGuarded([&] { return runProgram(argc, argv); });
}
