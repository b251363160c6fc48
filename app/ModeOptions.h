// What the modes of the long options share when they read the command line:
// the program's one way of saying a problem, the limit on screens a file,
// and the several path arguments as a page source lists them.
#pragma once

#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/Options.h"
#include "export/PageStream.h"

// The screens of one file the export and the pipe mode write at most.
constexpr int defaultMaxPages = 1000;

// Every message: names, values and reasons from outside with each control
// byte escaped, so that none reaches the terminal as a command.
void say(const std::string& text);

// Says that --`option` belongs with `needs` only; the status 2.
int optionMisplaced(std::string_view option, std::string_view needs);

// --max-pages=N: a whole number from 1 on; false, said, for anything else.
bool readMaxPages(const ParsedOptions& options, int& maxPages);

// Several path arguments are listed one after the other, as the viewer lists them.
void listEachArgument(PageSource& source, const CommandLine& commandLine);
