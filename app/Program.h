// The whole command line, read and run: one body for tintshow and for
// tintshow-export, so that both read the options, say the problems and give
// the status the same way. They differ only in the modes that draw images
// and read fonts, which only tintshow-export links.
#pragma once

#include <string_view>

#include "app/CommandLine.h"
#include "app/Options.h"
#include "viewer/Loader.h"

struct ProgramModes {
    // tintshow: runs tintshow-export with the same arguments for --export
    // and --list-fonts (`mode`), before standard input is read or anything
    // said; returns only when it cannot (the status).
    int (*handOver)(char** argv, std::string_view mode) = nullptr;
    // tintshow-export: the modes themselves.
    int (*exportMode)(const ParsedOptions& options, const CommandLine& dosForm, const DialectReader& dialects) = nullptr;
    int (*listFonts)() = nullptr;
};

// The exit status of the command line `argv`.
int programMain(int argc, char** argv, const ProgramModes& modes);
