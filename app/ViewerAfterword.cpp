// The viewer's afterword: the reason for a run that showed nothing, told
// from its end and, for a pattern that listed nothing, from the file system.
#include "app/ViewerAfterword.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "displayfile/ShownNames.h"
#include "platform/host/LetterCase.h"
#include "viewer/Driver.h"
#include "viewer/ViewerSession.h"

namespace {
// The pattern as typed: trimmed, the switch cut off where the driver cuts it.
std::string typedPattern(const std::string& argumentText) {
    // Positions found in the upper-case copy are used on the original text, so both must have the
    // same length; the copy makes /n and /N alike.
    std::string upper = upperCaseLetters(argumentText);
    std::size_t first = upper.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::string typed = argumentText.substr(first);
    std::size_t marker = upper.find("/N", first);
    // Distances count from the first non-blank: in " *.ANS /N" first is 1 and marker 7, so six
    // characters stay, and the trim below leaves "*.ANS". A "/N" less than two characters in is
    // kept as part of the name. The cut comes before the backslashes turn into slashes, or the one
    // in docs\notes would look like the switch.
    if (marker != std::string::npos && marker - first >= 2) typed.resize(marker - first);
    typed.erase(typed.find_last_not_of(' ') + 1);
    // As a Linux user typed the path: the DOS form's "\" was a "/".
    for (char& c : typed)
        if (c == '\\') c = '/';
    return typed;
}

// Why a pattern without wildcards listed nothing.
std::string whyNothingListed(const std::string& name) {
    struct stat info{};
    // stat follows symbolic links, so the answer is about the file a link leads to.
    if (::stat(name.c_str(), &info) != 0) {
        if (errno == EACCES) return name + ": permission denied";
        if (errno == ENOENT || errno == ENOTDIR) return name + ": no such file";
        return name + ": " + std::strerror(errno);
    }
    if (S_ISDIR(info.st_mode)) return name + ": no display files in this directory";
    if (!S_ISREG(info.st_mode)) return name + ": not a regular file";
    return name + ": not a display file the viewer lists";
}

// The reason of a failure the error trap caught, in words.
std::string reasonOf(const ViewerOutcome& outcome) {
    // The number of the trapped error picks the words; 0 means that none was trapped, and then the
    // result code is all there is to tell.
    switch (outcome.errorNumber) {
        case 53: return "no such file";
        case 76: return "no such directory";
        case 70: return "permission denied";
        case 7: return "out of memory";
        case 75: {
            struct stat info{};
            // One number covers both cases, so the file system is asked again whether the name is
            // a directory.
            bool directory = ::stat(outcome.hostFile.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
            return directory ? "is a directory" : "cannot be opened";
        }
        case 0: return "does not fit the viewer (line store code " + std::to_string(outcome.resultCode) + ")";
        default: return "cannot be read (error " + std::to_string(outcome.errorNumber) + ")";
    }
}
}  // namespace

// Copies what the afterword needs, because runView's session is gone by the time the lines are
// said. An outcome that never came through here keeps ended false, and both afterword functions
// then say nothing.
ViewerOutcome outcomeOf(const ViewerSession& session) {
    ViewerOutcome outcome;
    outcome.ended = true;
    outcome.listedNothing = session.fileList.matchCount == 0;
    outcome.failed = session.errors.failureReported;
    outcome.errorNumber = session.errors.errorNumber;
    outcome.resultCode = session.errors.resultCode;
    outcome.hostFile = session.currentHostFile;
    outcome.unlistedArguments = session.driver.unlistedArguments;
    outcome.argumentListed = session.driver.argumentListed;
    return outcome;
}

// The first reason that applies wins: a pattern refused by its form, then a failure while reading
// a file, then a failed search of the directory, then an empty listing. The parsed command decides
// on the pattern, while the messages quote it as typed.
std::string viewerAfterword(const ViewerOutcome& outcome, const std::string& argumentText) {
    if (!outcome.ended) return {};
    std::string pattern = typedPattern(argumentText);
    DosCommand command = readDosCommand(argumentText);
    switch (checkPattern(command.filePattern, refusedTypeList)) {
        case PatternCheck::noPattern: return {};
        case PatternCheck::badFilename: return "'" + pattern + "': bad file name: one pattern, without blanks or commas";
        case PatternCheck::refusedType: return pattern + ": a file type the viewer does not show";
        case PatternCheck::shown: break;
    }
    if (outcome.failed && !outcome.hostFile.empty()) return outcome.hostFile + ": " + reasonOf(outcome);
    if (outcome.failed) {
        // The search of the pattern's directory failed: its code is 256
        // and the DOS error.
        std::size_t slash = pattern.find_last_of("/\\");
        std::string directory = slash == std::string::npos ? "." : pattern.substr(0, slash);
        if (outcome.resultCode == 256 + 5) return directory + ": permission denied";
        return directory + ": the directory cannot be read (search code " + std::to_string(outcome.resultCode) + ")";
    }
    if (!outcome.listedNothing) return {};
    // Wildcards are answered here, so that whyNothingListed gets a plain name it can look up.
    if (pattern.find_first_of("*?") != std::string::npos) return "no file matches '" + pattern + "'";
    return whyNothingListed(pattern);
}

std::vector<std::string> argumentsAfterword(const ViewerOutcome& outcome, const std::vector<PathArgument>& arguments) {
    std::vector<std::string> lines;
    if (!outcome.ended) return lines;
    // A made-up outcome with no failure in it, so that each unlisted argument is judged by its own
    // pattern and a failure of the run is not told again for it.
    ViewerOutcome nothingListed;
    nothingListed.ended = true;
    nothingListed.listedNothing = true;
    for (std::size_t index : outcome.unlistedArguments)
        if (std::string line = viewerAfterword(nothingListed, arguments.at(index).filePattern); !line.empty()) lines.push_back(line);
    if (!outcome.failed) return lines;
    // A failure with a file names that file itself; without one it was a search, and the argument
    // being listed then supplies the directory.
    if (!outcome.hostFile.empty()) {
        lines.push_back(outcome.hostFile + ": " + reasonOf(outcome));
    } else if (outcome.argumentListed < arguments.size()) {
        // The copy keeps failed and the result code, and its hostFile is empty here, which leads
        // viewerAfterword to its directory branch once the pattern passes the check.
        ViewerOutcome searchFailed = outcome;
        searchFailed.unlistedArguments.clear();
        lines.push_back(viewerAfterword(searchFailed, arguments[outcome.argumentListed].filePattern));
    }
    return lines;
}
