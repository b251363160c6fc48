// What the viewer says on standard error once the terminal is given back:
// one line naming the file and why nothing (or not everything) was shown.
// The DOS screens stay as they are; this is only said after them.
#pragma once

#include <string>
#include <vector>

#include "viewer/Driver.h"

struct ViewerSession;

// How a run of the viewer ended, taken from its session at the end.
struct ViewerOutcome {
    bool ended = false;          // the run reached one of its ends (not a signal)
    bool listedNothing = false;  // the listing held no file
    bool failed = false;         // an error exit ran
    int errorNumber = 0;         // the trapped failure's number, 0 for none
    int resultCode = 0;          // the line store's or the search's code
    std::string hostFile;        // the file being read when it failed
    std::vector<std::size_t> unlistedArguments;  // of several path arguments, those that listed nothing
    std::size_t argumentListed = 0;              // of several, the one being listed when a search failed
};

ViewerOutcome outcomeOf(const ViewerSession& session);

// The line to say for a run of `argumentText` (the DOS form's command line
// after the program's name), without the program's name; empty when there
// is nothing to say.
std::string viewerAfterword(const ViewerOutcome& outcome, const std::string& argumentText);

// The lines to say for a run of several path arguments: one for each that
// listed nothing, in their order, then one for a failure that ended the run.
std::vector<std::string> argumentsAfterword(const ViewerOutcome& outcome, const std::vector<PathArgument>& arguments);
