// The programs tintshow runs for some of its modes, with the same
// arguments: tintshow-serve for --serve (the HTTP library and what it brings
// with it), tintshow-export for --export and --list-fonts (the image and
// font libraries), so that no start of the viewer loads those. Each is
// beside this program in a build tree, else where the package installs it
// (PREFIX/libexec/tintshow/ for PREFIX/bin/tintshow).
#pragma once

#include <string_view>

// Replaces this process with `program`, given the same arguments; its
// messages and exit status are the command's. Returns only when it cannot
// be run (status 2, the reason, naming the program, on standard error);
// `mode` is the option that needs it.
int runHelperProgram(char** argv, std::string_view program, std::string_view mode);

inline int launchServer(char** argv) { return runHelperProgram(argv, "tintshow-serve", "--serve"); }
