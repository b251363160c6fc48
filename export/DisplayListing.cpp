// The listing of the DOS form, as the driver makes it, with its refusals as
// records instead of screens.
#include "export/DisplayListing.h"

#include "displayfile/ShownNames.h"
#include "files/FileList.h"
#include "files/PatternPath.h"
#include "platform/host/LetterCase.h"
#include "viewer/Driver.h"

namespace {
// Strips spaces only, so tabs and line ends stay. "  ab " gives first = 2 and a last letter at 3,
// hence a length of 3 - 2 + 1 = 2. Text that is empty or all spaces has no first letter and comes
// back empty.
std::string trimmedText(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string{} : std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}
}  // namespace

DisplayListing listDisplayFiles(const std::string& argumentText, const std::vector<std::string>& shellNames) {
    DisplayListing listing;
    // Fills in the failure and returns a copy of the listing as it stands, so the switch and any
    // host paths gathered before the refusal go out with it.
    auto nothing = [&listing](std::string message, int resultCode = 0) {
        listing.failure = PageFailure{PageFailure::Kind::notShown, {}, std::move(message), 0, resultCode, 0};
        return listing;
    };
    DosCommand command = readDosCommand(argumentText);
    // Set before the pattern is checked, so a refused listing carries the switch too.
    listing.substitution = command.substitutionOn;
    switch (checkPattern(command.filePattern, refusedTypeList)) {
        case PatternCheck::noPattern: return nothing(trimmedText(syntaxText));
        case PatternCheck::badFilename: return nothing(command.filePattern + " - bad filename.");
        case PatternCheck::refusedType: return nothing(command.filePattern + " is an unacceptable file type.");
        case PatternCheck::shown: break;
    }
    // Nothing is drawn but a failing search's report, which no one reads.
    Host host;
    // Declared outside the try because the handler still reads the search's result code from it.
    ListingSession session(host);
    try {
        buildFileList(session, command.filePattern, shellNames);
    } catch (const ProgramEnd&) {
        return nothing("the directory of " + command.filePattern + " cannot be searched (search result " +
                           std::to_string(session.errors.resultCode) + ")",
                       session.errors.resultCode);
    }
    const FileListState& list = session.fileList;
    std::string dirPrefix = directoryPrefix(command.filePattern);
    // matchCount is the last index, not a count: with 2 the entries 0, 1 and 2 are visited.
    for (int index = 0; index <= list.matchCount; ++index) {
        const std::string& hostName = list.hostNames[static_cast<std::size_t>(index)];
        if (hostName.empty()) continue;
        // Recorded before the type check, so entries of a refused type are kept too: runExport
        // hands these paths to its guard before it writes any output.
        listing.listedHostPaths.push_back(listedHostPath(list, index));
        if (!listedNameShown(list.list[static_cast<std::size_t>(index)], refusedTypeList)) continue;
        // Shown as DOS shows the name, opened by the host's own name.
        listing.files.push_back(ListedFile{DisplayFile{dirPrefix + upperCaseLetters(hostName), listing.listedHostPaths.back(), {}},
                                           index == list.matchCount});
    }
    if (listing.files.empty()) return nothing("no display file to show matches " + argumentText);
    return listing;
}

DisplayListing listArgumentFiles(const std::string& pathsText, const std::vector<PathArgument>& arguments) {
    DisplayListing listing;
    // The switch is read once from the whole text and holds for every argument; what the single
    // listings say of it is not used.
    listing.substitution = readDosCommand(pathsText).substitutionOn;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        DisplayListing one = listDisplayFiles(arguments[i].filePattern, arguments[i].shellNames);
        if (one.failure) {
            listing.unlisted.push_back(std::move(*one.failure));
            continue;
        }
        // Only the last argument's last entry ends the whole list.
        for (ListedFile& listed : one.files) listing.files.push_back({std::move(listed.file), listed.lastFile && i + 1 == arguments.size()});
        listing.listedHostPaths.insert(listing.listedHostPaths.end(), one.listedHostPaths.begin(), one.listedHostPaths.end());
    }
    // The first failure moves out of `unlisted`, so statusOfRun, which reports both, says it once.
    // Three arguments that all fail leave one in `failure` and two in `unlisted`.
    if (listing.files.empty() && !listing.unlisted.empty()) {
        listing.failure = std::move(listing.unlisted.front());
        listing.unlisted.erase(listing.unlisted.begin());
    }
    return listing;
}
