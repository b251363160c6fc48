// The program driver. Every path ends in ProgramEnd: the syntax text ends the
// program directly, everything else goes through the error exits or
// terminateProgram.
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

DriverState driver;

namespace {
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

bool isRefusedType(std::string_view ext) { return driver.refusedTypes.find(ext) != std::string::npos; }

[[noreturn]] void syntaxExit() {
    pc::lineEnd();
    pc::print(syntaxText);
    pc::lineEnd();
    pc::lineEnd();
    throw ProgramEnd{};
}

[[noreturn]] void badFilenameExit() {
    errors.fatalMessage = driver.filePattern + " - bad filename.";
    fatalMessageExit();
}

void showExitMessage(int row, const std::string& text) {
    pc::moveToRow(row);
    int foreground = 15;
    int background = 0;
    setUiColours(foreground, background);
    console.messageText = text;
    showMessage();
}

[[noreturn]] void unacceptableTypeExit() {
    showExitMessage(12, driver.filePattern + " is an unacceptable file type.");
    showExitMessage(14, "DOS Wildcards '?' and '*' are acceptable on command line");
    timedWait(1);
    showExitMessage(driver.viewerScreen.rows - 4, "TINTSHOW terminated - no files processed.");
    timedWait(3);
    terminateProgram();
}

}  // namespace

void startUp() {
    detectVideo(driver.viewerScreen);
    installErrorTrap();
    openLineStore();
    driver.refusedTypes = std::string(refusedTypeList);
}

void showBanner() {
    pc::clearScreen();
    pc::setColour(0, 7);
    for (std::string_view line : bannerLines) {
        pc::print(line);
        pc::lineEnd();
    }
}

void readCommandLine(const std::string& argumentText) {
    driver.filePattern = trimmed(upperCaseLetters(argumentText));
    driver.substitutionOn = true;
    std::size_t marker = driver.filePattern.find("/N");
    // At position 1 or 2 the marker is part of the pattern, not the switch.
    if (marker != std::string::npos && marker >= 2) {
        driver.substitutionOn = false;
        driver.filePattern = withoutTrailingBlanks(std::string_view(driver.filePattern).substr(0, marker));
    }
    pc::setColour(15, 0);
}

void validateCommandLine() {
    const std::string& pattern = driver.filePattern;
    if (pattern.empty()) syntaxExit();
    if (pattern.find(' ') != std::string::npos) badFilenameExit();
    if (pattern.find(',') != std::string::npos) badFilenameExit();
    std::size_t dot = pattern.find('.');
    if (dot != std::string::npos && pattern.size() > dot + 1 && isRefusedType(std::string_view(pattern).substr(dot)))
        unacceptableTypeExit();
}

void listMatchingFiles(const std::vector<std::string>& shellNames) {
    // The banner is on the terminal while a large directory is read.
    pc::present();
    buildFileList(driver.filePattern, shellNames);
    if (fileList.matchCount == 0) terminateProgram();
    pc::lineEnd();
    if (fileList.matchCount == 1) {
        timedWait(2);
    } else {
        pc::print(numberText(fileList.matchCount) + " files match " + driver.filePattern);
        pc::lineEnd();
    }
}

void findDirPrefix() { driver.dirPrefix = directoryPrefix(driver.filePattern); }

void showListedFiles() {
    for (driver.listIndex = 0; driver.listIndex <= fileList.matchCount; ++driver.listIndex) {
        auto index = static_cast<std::size_t>(driver.listIndex);
        const std::string& hostName = fileList.hostNames[index];
        if (hostName.empty() || !listedNameShown(fileList.list[index], driver.refusedTypes)) continue;
        // Shown as DOS shows the name, opened by the host's own name.
        currentFile = driver.dirPrefix + upperCaseLetters(hostName);
        currentHostFile = listedHostPath(driver.listIndex);
        if (driver.listIndex == fileList.matchCount) driver.lastFile = true;
        loadDisplayFile();
        showFile();
        if (pager.quitRequested) break;
    }
}

void runViewer(const std::string& argumentText, const std::vector<std::string>& shellNames,
               const ViewSettings& settings) {
    driver.settings = settings;
    runTrapped([&] {
        startUp();
        showBanner();
        readCommandLine(argumentText);
        validateCommandLine();
        listMatchingFiles(shellNames);
        findDirPrefix();
        showListedFiles();
        terminateProgram();
    });
    // runTrapped returns only if its body did, and the body never does.
    throw ProgramEnd{};
}
