// The program driver: start-up, the banner, the command line and its checks,
// the listing of the matching files and the loop that shows each of them.
// Screen positions are rows and columns from 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/Video.h"
#include "displayfile/ShownNames.h"
#include "viewer/ProgramVersion.h"

// How the files are shown, from the long options.
struct ViewSettings {
    int baud = 0;  // the modem speed the text arrives at; 0 shows it at once
    bool substitution = true;  // a watched file's sample values; the DOS form has its own switch
    bool quick = false;  // no start prompts and no wait after the banner: each file at once
    bool quiet = false;  // no notices after the run (errors are still said)
};

// One of several path arguments, each listed as a command line of its own
// would list it: its pattern (DOS form, "\" between directories) and, for
// a directory or a run of names in one directory, those names.
struct PathArgument {
    std::string filePattern;
    std::vector<std::string> shellNames;
};

struct DriverState {
    ScreenInfo viewerScreen;     // from detectVideo at start-up; its rows is the screen height
    std::string filePattern;        // upper-cased, trimmed, switch cut off
    bool substitutionOn = true;  // false once the "/N" switch is recognised
    std::string dirPrefix;       // filePattern up to and including its last "\"
    int listIndex = 0;           // list array entry being handled, 0..matchCount
    bool lastFile = false;       // the entry in the last list position passed the skip tests
    std::string refusedTypes;    // extensions never shown, set at start-up
    ViewSettings settings;       // kept for the whole run
    std::vector<PathArgument> pathArguments;  // several arguments, in their order; empty for one
    std::vector<std::size_t> unlistedArguments;  // indices of those that listed nothing
    std::size_t argumentListed = 0;              // the one being listed, then their count
};

struct ViewerSession;

constexpr std::string_view bannerLines[4] = {
    "                                                ",  // 48 blanks
    " TINTSHOW version " TINTSHOW_VERSION " for Wildcat! 4.x and 3.x ",
    "         from the Quillbramblecroft BBS         ",
    "                                                ",  // 48 blanks
};
static_assert(bannerLines[1].size() == 48, "a version of another length needs the banner line re-centred");
constexpr std::string_view syntaxText = " Calling Syntax is:  TINTSHOW [filespec] [/NO]";
// What --version prints.
constexpr std::string_view versionLine = "TINTSHOW version " TINTSHOW_VERSION;

// The whole run for one argument text (the command line after the program's
// name, pattern and switch separated by blanks as typed). When the
// shell expanded the pattern, `shellNames` holds the names it gave.
// Returns at the normal end, after the last file; every other way out throws
// ProgramEnd.
void runViewer(ViewerSession& session, const std::string& argumentText, const std::vector<std::string>& shellNames = {},
               const ViewSettings& settings = {});

// The same for several path arguments: `argumentText` (all of them and the
// switch) gives the switch and the text of the listing line, each argument
// is listed in turn, and the files of all are shown in that order. An
// argument that lists nothing is passed over and kept in unlistedArguments.
void runViewerOfArguments(ViewerSession& session, const std::string& argumentText, const std::vector<PathArgument>& arguments,
                          const ViewSettings& settings = {});

// The pattern and the switch of an argument text, as the driver reads them:
// upper case, trimmed, the switch cut off.
struct DosCommand {
    std::string filePattern;
    bool substitutionOn = true;  // false once the "/N" switch is recognised
};
DosCommand readDosCommand(const std::string& argumentText);
// What the checks of the command line find in a pattern: nothing to show
// by (the syntax is shown), a bad file name, or a refused type.
enum class PatternCheck { shown, noPattern, badFilename, refusedType };
PatternCheck checkPattern(std::string_view pattern, std::string_view refusedTypes);

// The pieces of the run, in the order runViewer takes them.
void startUp(ViewerSession& session);
void showBanner(ViewerSession& session);
void readCommandLine(ViewerSession& session, const std::string& argumentText);
void validateCommandLine(ViewerSession& session);
void listMatchingFiles(ViewerSession& session, const std::vector<std::string>& shellNames);
void findDirPrefix(ViewerSession& session);
void showListedFiles(ViewerSession& session);
