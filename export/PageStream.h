// The pages of a run of the viewer without a terminal, in the order the
// viewer would show them: each screen it waits on (a full page's pause, a
// pause or Enter code, the END OF FILE prompt), or, for a whole file, one
// tall screen of every row as it would scroll past with no pauses and no
// prompts drawn, a clear-screen code beginning the next one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "export/Page.h"
#include "viewer/Loader.h"

struct PageSource {
    std::string argumentText;             // the pattern and switch, as the viewer reads them
    std::vector<std::string> shellNames;  // the names the shell expanded the pattern to, if it did
    bool statusRow = true;                // pages keep the bottom row (status bar or END OF FILE bar)
    bool whole = false;                   // whole files instead of pages
    DialectReader dialects;               // the reader of other dialects, if any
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
    // The viewer ended in one of its error exits (a file it could not read
    // or hold), maybe after pages of earlier files.
    bool viewerFailed = false;
    std::string file;  // the file the viewer was at when it ended
    // The messages the viewer left on its screen when nothing was shown
    // (no file matched, a bad name) or when it failed, one a line.
    std::string viewerMessages;
};

// Runs the viewer with a keyboard that always continues and hands each
// output to `sink` as it is made.
PageRunEnd streamPages(const PageSource& source, const std::function<void(const PageOut&)>& sink);
