// The modes that write images or read fonts, which tintshow-export runs:
// --export (every format, the gallery too) and --list-fonts.
#pragma once

#include "app/CommandLine.h"
#include "app/Options.h"
#include "viewer/Loader.h"

// --export=FMT over the DOS form's pattern and switch (`dosForm`); the status.
int runExportMode(const ParsedOptions& options, const CommandLine& dosForm, const DialectReader& dialects);

// The fonts art can be drawn in, one a line: name, package, installed or not.
int listFonts();
