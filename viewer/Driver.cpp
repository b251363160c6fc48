// The program driver. The last file shown (or left with Esc or S) ends the
// program with the orderly end's screen work and a return; every other path
// ends in ProgramEnd: the syntax text ends the program directly, everything
// else goes through the error exits or terminateProgram. No exception at the
// normal end: unwinding a shared C++ runtime's tables costs each run memory.
#include "viewer/Driver.h"

#include "console/Messages.h"
#include "console/NumberText.h"
#include "errors/ErrorExits.h"
#include "files/FileList.h"
#include "files/PatternPath.h"
#include "platform/host/Host.h"
#include "platform/host/LetterCase.h"
#include "viewer/Loader.h"
#include "viewer/Pager.h"
#include "viewer/ViewerSession.h"

namespace {
// Strips blanks only; tabs stay. For "  A.TXT " first is 2 and last is 6, so 5 characters are
// kept. Text of blanks alone is caught before the length is worked out from npos.
std::string trimmed(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string withoutTrailingBlanks(std::string_view text) {
    std::size_t last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string{} : std::string(text.substr(0, last + 1));
}

[[noreturn]] void syntaxExit(ViewerSession& session) {
    pc::lineEnd(session.host);
    pc::print(session.host, syntaxText);
    pc::lineEnd(session.host);
    pc::lineEnd(session.host);
    throw ProgramEnd{};
}

[[noreturn]] void badFilenameExit(ViewerSession& session) {
    session.errors.fatalMessage = session.driver.filePattern + " - bad filename.";
    fatalMessageExit(session);
}

// Also leaves the text in console.messageText, which is where showMessage is given it. Colours are
// set anew for each message, white (15) on black (0).
void showExitMessage(ViewerSession& session, int row, const std::string& text) {
    pc::moveToRow(session.host, row);
    int foreground = 15;
    int background = 0;
    setUiColours(session, foreground, background);
    session.console.messageText = text;
    showMessage(session);
}

// The closing line is placed from the bottom, row 21 on a 25-row screen, so viewerScreen must
// already be filled by startUp. The waits leave the messages readable before the program ends.
[[noreturn]] void unacceptableTypeExit(ViewerSession& session) {
    showExitMessage(session, 12, session.driver.filePattern + " is an unacceptable file type.");
    showExitMessage(session, 14, "DOS Wildcards '?' and '*' are acceptable on command line");
    timedWait(session, 1);
    showExitMessage(session, session.driver.viewerScreen.rows - 4, "TINTSHOW terminated - no files processed.");
    timedWait(session, 3);
    terminateProgram(session);
}

}  // namespace

// Must run before the other pieces: the exit messages and showArt use the screen height found
// here, and checkPattern and showListedFiles need refusedTypes.
void startUp(ViewerSession& session) {
    detectVideo(session.host, session.driver.viewerScreen);
    installErrorTrap(session);
    openLineStore(session);
    session.driver.refusedTypes = std::string(refusedTypeList);
}

void showBanner(ViewerSession& session) {
    pc::clearScreen(session.host);
    // These colours hold for the banner lines; readCommandLine switches to 15 on 0 for what
    // follows.
    pc::setColour(session.host, 0, 7);
    for (std::string_view line : bannerLines) {
        pc::print(session.host, line);
        pc::lineEnd(session.host);
    }
}

// Upper-casing comes before the search, so "/n" works as well. Everything from the marker on is
// dropped: "*.bbs /no" becomes "*.BBS /NO", the marker is found at 6, and the pattern left is
// "*.BBS" with substitution off.
DosCommand readDosCommand(const std::string& argumentText) {
    DosCommand command;
    command.filePattern = trimmed(upperCaseLetters(argumentText));
    std::size_t marker = command.filePattern.find("/N");
    // At position 1 or 2 the marker is part of the pattern, not the switch.
    if (marker != std::string::npos && marker >= 2) {
        command.substitutionOn = false;
        // The view points into the string being assigned, which is fine because
        // withoutTrailingBlanks returns a new string before the assignment happens.
        command.filePattern = withoutTrailingBlanks(std::string_view(command.filePattern).substr(0, marker));
    }
    return command;
}

// Works on the pattern text alone and reads no disk. It expects a pattern from readDosCommand,
// already trimmed, so a blank found here stands between two words.
PatternCheck checkPattern(std::string_view pattern, std::string_view refusedTypes) {
    if (pattern.empty()) return PatternCheck::noPattern;
    if (pattern.find(' ') != std::string::npos) return PatternCheck::badFilename;
    if (pattern.find(',') != std::string::npos) return PatternCheck::badFilename;
    std::size_t dot = pattern.find('.');
    // The type runs from the first dot to the end and is looked up, dot included and
    // case-sensitive, in the list. A pattern ending in its only dot has no type; without the size
    // test the lone "." would match a list that contains a dot.
    if (dot != std::string::npos && pattern.size() > dot + 1 && refusedTypes.find(pattern.substr(dot)) != std::string_view::npos)
        return PatternCheck::refusedType;
    return PatternCheck::shown;
}

// With several arguments the pattern stored here is their joined text, used for the "files match"
// line, while the switch applies to the whole run.
void readCommandLine(ViewerSession& session, const std::string& argumentText) {
    DosCommand command = readDosCommand(argumentText);
    session.driver.filePattern = command.filePattern;
    session.driver.substitutionOn = command.substitutionOn;
    pc::setColour(session.host, 15, 0);
}

void validateCommandLine(ViewerSession& session) {
    // Several arguments are checked one by one as they are listed.
    if (!session.driver.pathArguments.empty()) return;
    // The three exits do not return, so their cases need no break and cannot fall into the next.
    switch (checkPattern(session.driver.filePattern, session.driver.refusedTypes)) {
        case PatternCheck::noPattern: syntaxExit(session);
        case PatternCheck::badFilename: badFilenameExit(session);
        case PatternCheck::refusedType: unacceptableTypeExit(session);
        case PatternCheck::shown: break;
    }
}

// Leaves session.fileList holding the files to show. buildFileList puts its result there for one
// pattern at a time, so for several arguments each result is added to `joined`, which replaces the
// list at the end.
void listMatchingFiles(ViewerSession& session, const std::vector<std::string>& shellNames) {
    // The banner is on the terminal while a large directory is read.
    pc::present(session.host);
    if (session.driver.pathArguments.empty()) {
        buildFileList(session, session.driver.filePattern, shellNames);
    } else {
        FileListState joined;
        // The counter is the session's own argumentListed, bound by reference, so other code can
        // tell which argument is being listed while buildFileList runs.
        for (std::size_t& i = session.driver.argumentListed; i < session.driver.pathArguments.size(); ++i) {
            const PathArgument& argument = session.driver.pathArguments[i];
            // Each argument gets the same upper-casing and trimming as a single command line; the
            // switch found here is ignored, since readCommandLine has already set it.
            std::string pattern = readDosCommand(argument.filePattern).filePattern;
            // A pattern that fails the check gets an empty list. Without that the previous
            // argument's files would still be in session.fileList and be joined a second time.
            if (checkPattern(pattern, session.driver.refusedTypes) == PatternCheck::shown)
                buildFileList(session, pattern, argument.shellNames);
            else
                session.fileList = FileListState{};
            if (session.fileList.matchCount == 0) session.driver.unlistedArguments.push_back(i);
            appendFileList(joined, session.fileList, directoryPrefix(pattern));
        }
        session.fileList = std::move(joined);
    }
    // Does not return, so the steps after this one can count on at least one match.
    if (session.fileList.matchCount == 0) terminateProgram(session);
    pc::lineEnd(session.host);
    if (session.fileList.matchCount == 1) {
        if (!session.driver.settings.quick) timedWait(session, 2);
    } else {
        pc::print(session.host, numberText(session.fileList.matchCount) + " files match " + session.driver.filePattern);
        pc::lineEnd(session.host);
    }
}

// Used when the list carries no prefixes of its own; otherwise showListedFiles takes the prefix
// stored with each file.
void findDirPrefix(ViewerSession& session) { session.driver.dirPrefix = directoryPrefix(session.driver.filePattern); }

void showListedFiles(ViewerSession& session) {
    // Runs up to and including matchCount, so hostNames and list must hold one entry more than the
    // count. Entries with an empty name are skipped.
    for (session.driver.listIndex = 0; session.driver.listIndex <= session.fileList.matchCount; ++session.driver.listIndex) {
        auto index = static_cast<std::size_t>(session.driver.listIndex);
        const std::string& hostName = session.fileList.hostNames[index];
        if (hostName.empty() || !listedNameShown(session.fileList.list[index], session.driver.refusedTypes)) continue;
        // Shown as DOS shows the name, opened by the host's own name.
        const std::string& prefix = session.fileList.dosPrefixes.empty() ? session.driver.dirPrefix : session.fileList.dosPrefixes[index];
        session.currentFile = prefix + upperCaseLetters(hostName);
        session.currentHostFile = listedHostPath(session.fileList, session.driver.listIndex);
        // Set after the skip tests and before loading, so it stays false when the entry in the
        // last position is not shown.
        if (session.driver.listIndex == session.fileList.matchCount) session.driver.lastFile = true;
        loadDisplayFile(session);
        if (showFile(session) == PagerEnd::fetchFailed) errorReport(session);
        // A file that is merely left goes on to the next one; quitRequested, which showArt sets
        // for Q and Esc, ends the loop and lets runViewer finish in the normal way.
        if (session.pager.quitRequested) break;
    }
}

// The order matters: startUp supplies the refused types that validation needs, validation stops a
// bad pattern before the disk is read, and the listing must be complete before files are shown.
// Settings are stored first because the listing already reads `quick`.
void runViewer(ViewerSession& session, const std::string& argumentText, const std::vector<std::string>& shellNames,
               const ViewSettings& settings) {
    session.driver.settings = settings;
    runTrapped(session, [&] {
        startUp(session);
        showBanner(session);
        readCommandLine(session, argumentText);
        validateCommandLine(session);
        listMatchingFiles(session, shellNames);
        findDirPrefix(session);
        showListedFiles(session);
        endProgram(session);
    });
}

void runViewerOfArguments(ViewerSession& session, const std::string& argumentText, const std::vector<PathArgument>& arguments,
                          const ViewSettings& settings) {
    // Must be set before runViewer, since validation and listing choose the several-argument path
    // by this vector not being empty. The shell names passed on are empty because each argument
    // carries its own.
    session.driver.pathArguments = arguments;
    runViewer(session, argumentText, {}, settings);
}
