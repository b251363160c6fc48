// The pages of the files the DOS form's pattern lists, in the order the
// viewer would show them, file after file through pagesOf, and the first
// failure as a record.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "export/Page.h"
#include "export/PagesOf.h"
#include "viewer/Driver.h"
#include "viewer/Loader.h"

struct PageSource {
    std::string argumentText;             // the pattern and switch, as the viewer reads them
    std::vector<std::string> shellNames;  // the names the shell expanded the pattern to, if it did
    bool statusRow = true;                // pages keep the bottom row (status bar or END OF FILE bar)
    bool whole = false;                   // whole files instead of pages
    DialectReader dialects;               // the reader of other dialects, if any
    int maxPages = 0;                     // pages of one file at most (0: no limit)
    bool pastFailures = false;            // a file that fails is skipped, not the end of the run
    int rows = 25;                        // the screen's rows, the status row included
    // Several path arguments, each listed in turn (argumentText then gives
    // their patterns and the switch); empty for one.
    std::vector<PathArgument> pathArguments = {};
};

// One output: the display file it came from (as the viewer names it, and
// the host path it was read from) and its number within that file, from 1.
struct PageOut {
    std::string file;
    int number = 0;
    const Page& page;
    std::string hostFile;
    // The host paths of every file the run lists, shown already or not yet.
    const std::vector<std::string>& listedFiles;
};

struct PageRunEnd {
    int pages = 0;
    // A file could not be read or held, maybe after pages of earlier files.
    bool viewerFailed = false;
    std::string file;  // the file the run was at when it ended
    // Why nothing was shown (no file matched, a bad name) or why a file
    // failed, in words: the failure's message.
    std::string viewerMessages;
    std::optional<PageFailure> failure;  // the first
    std::vector<PageFailure> failures;   // each file that failed (more than one only past failures)
    std::vector<std::string> capped;     // the files cut at maxPages
    std::vector<PageFailure> unlisted;   // of several arguments, each other one that listed nothing
};

struct DisplayListing;
// The files of the source: of its one pattern, or of each argument in turn.
DisplayListing listSourceFiles(const PageSource& source);

// Hands each output to `sink` as it is made; stops at the first failure
// unless the source goes on past failures.
PageRunEnd streamPages(const PageSource& source, const std::function<void(const PageOut&)>& sink);
