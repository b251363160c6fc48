// The command line of the host turned into the one argument text the viewer
// reads: the pattern and the switch separated by blanks, as a DOS
// user would have typed them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "viewer/Driver.h"

enum class CommandAction {
    run,      // show the files of argumentText
    help,     // print the help text and end with status 0
    version,  // print versionLine and end with status 0
};

struct CommandLine {
    CommandAction action = CommandAction::run;
    // The arguments joined by blanks. Every "/" is made "\" except in the
    // switch: a word "/N..." (any case, only letters after the "/"), alone
    // or glued to the end of a pattern ("*.BBS/NOW"). So "/home/x/*.bbs"
    // becomes "\home\x\*.bbs" and never reads as the switch.
    std::string argumentText;
    // Not empty when the shell expanded the pattern itself: the arguments
    // were two or more existing entries of one directory. argumentText then
    // holds, in their place, that directory and a pattern covering them
    // ("DISPLAY\*.BBS" when all share the extension, else "DISPLAY\*.*"),
    // and shellNames their host names without the directory, exact case.
    // The driver hands both to buildFileList(filePattern, shellNames), so the
    // files are listed as a search of the directory lists them.
    std::vector<std::string> shellNames;
    // Not empty for two or more path arguments that are not one directory's
    // names: each argument (a run of existing names in one directory taken
    // together, a directory as its display files) in their order, for
    // runViewerOfArguments, and pathsText their patterns and the switch,
    // joined by blanks, the argument text it reads.
    std::vector<PathArgument> pathArguments;
    std::string pathsText;
};

// Forms the command line from the arguments after the program's name.
// "-h" or "--help" asks for help and "--version" for the version, unless a
// "--" came before them.
CommandLine formCommandLine(const std::vector<std::string>& arguments);
CommandLine formCommandLine(int argc, const char* const* argv);

// The version line and the calling syntax (the first line of --help) are
// versionLine and syntaxText of the driver, which shows them too.
