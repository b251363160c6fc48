// tintshow: shows BBS display files in the terminal. The image and font
// modes run in tintshow-export, so that the viewer loads none of their
// libraries.
#include "app/HelperLaunch.h"
#include "app/Program.h"

namespace {
int runExportProgram(char** argv, std::string_view mode) { return runHelperProgram(argv, "tintshow-export", mode); }
}  // namespace

int main(int argc, char** argv) { return programMain(argc, argv, ProgramModes{runExportProgram, nullptr, nullptr}); }
