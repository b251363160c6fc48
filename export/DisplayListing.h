// The display files the DOS form's pattern and switch name, listed and
// checked as the viewer lists and checks them, as values: what the export,
// the pipe and the gallery hand to pagesOf one by one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/PagesOf.h"
#include "viewer/Driver.h"

struct ListedFile {
    DisplayFile file;
    bool lastFile = false;  // in the list's last position: its END OF FILE bar offers e[X]it
};

struct DisplayListing {
    std::vector<ListedFile> files;  // in the order the viewer shows them
    bool substitution = true;       // false with the "/N" switch
    // The host paths of every entry listed, shown or not.
    std::vector<std::string> listedHostPaths;
    // Why nothing is listed: the syntax, a bad name, a refused type, a
    // failing search, or nothing matching.
    std::optional<PageFailure> failure;
    // Of several arguments, why each of the others listed nothing.
    std::vector<PageFailure> unlisted;
};

// `argumentText` as the viewer reads it (pattern and switch); when the shell
// expanded the pattern, `shellNames` holds the names it gave.
DisplayListing listDisplayFiles(const std::string& argumentText, const std::vector<std::string>& shellNames);

// Several path arguments, each listed as it would be alone, one after the
// other in their order; `pathsText` gives the switch. An argument that lists
// nothing leaves its failure in `unlisted`, or in `failure` when no argument
// lists a file.
DisplayListing listArgumentFiles(const std::string& pathsText, const std::vector<PathArgument>& arguments);
