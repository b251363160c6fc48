// tintshow --serve runs the server program, tintshow-serve, with the same
// arguments: beside this program in a build tree, else where the package
// installs it (PREFIX/libexec/tintshow/ for PREFIX/bin/tintshow).
#pragma once

// Returns only when the server cannot be run (status 2, the reason on
// standard error).
int launchServer(char** argv);
