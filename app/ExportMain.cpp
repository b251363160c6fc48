// tintshow-export: what tintshow runs for --export and --list-fonts, with
// the same arguments; the command line read as tintshow reads it.
#include "app/ExportModes.h"
#include "app/Program.h"

int main(int argc, char** argv) { return programMain(argc, argv, ProgramModes{nullptr, runExportMode, listFonts}); }
