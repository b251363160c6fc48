// The error trap, the reports on rows 20 to 23, the fatal-message screen and
// the orderly end. Rows count from 1; every message is centred by showMessage.
#include "errors/ErrorExits.h"

#include "console/Messages.h"
#include "console/NumberText.h"
#include "console/Video.h"
#include "platform/host/Host.h"
#include "platform/host/HostFiles.h"

// Ends a run after a failure, with whatever report fits it. The exits share this state: errorTrap
// stores the number that diskErrorExit looks up, and errorReport turns to elementErrorReport when
// a result code is set. Each path closes the files and finishes in terminateProgram, which throws,
// so code after a call to an exit does not run.
ErrorState errors;

namespace {
void showOnRow(int row, const std::string& text) {
    pc::moveToRow(row);
    console.messageText = text;
    showMessage();
}

struct DiskMessage {
    int errorNumber;
    const char* text;
};

constexpr DiskMessage diskMessages[] = {
    {70, "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY"},   // permission denied
    {71, "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER"},  // disk not ready
    {72, "FAULTY FLOPPY DISK - PLEASE USE ANOTHER"},               // disk-media error
};
}  // namespace

void installErrorTrap() { errors.trapInstalled = true; }

void errorTrap(int errorNumber) {
    errors.failureReported = true;
    clearRows(20, 23);
    pc::moveToRow(20);
    playTone(660);
    playTone(550);
    errors.errorNumber = errorNumber;
    if (!errors.fatalMessage.empty()) {
        console.messageText = errors.fatalMessage;
        showMessage();
        console.messageText.clear();
    }
    // Numbers from 70 up leave here without a traceback: 71 shows the open-door message, while 75,
    // having no row in diskMessages, ends without one. Number 7 goes on to the traceback.
    if (errorNumber > 69) diskErrorExit();
    closeAllFiles();
    showOnRow(21, " ++ TRACEBACK:" + numberText(errorNumber));
    errorReport();
}

void errorReport() {
    errors.failureReported = true;
    // A nonzero result code replaces the general report, since this call does not return.
    if (errors.resultCode != 0) elementErrorReport();
    clearRows(22, 23);
    showOnRow(22, ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<");
    closeAllFiles();
    showOnRow(23, " Program will terminate in 5 seconds - or strike any key ");
    timedWait(5);
    terminateProgram();
}

void diskErrorExit() {
    errors.failureReported = true;
    const char* message = nullptr;
    for (const DiskMessage& row : diskMessages)
        if (row.errorNumber == errors.errorNumber) message = row.text;
    clearRows(22, 23);
    pc::moveToRow(22);
    if (message) {
        showOnRow(22, message);
        pc::setColour(7, 0);
        closeAllFiles();
        showOnRow(23, "Program will terminate in 15 seconds - or strike any key");
        timedWait(15);
    }
    terminateProgram();
}

void elementErrorReport() {
    errors.failureReported = true;
    clearRows(21, 23);
    showOnRow(22, "ECode error:" + numberText(errors.resultCode) + ", Element:" + numberText(errors.elementNumber));
    terminateProgram();
}

void fatalMessageExit() {
    errors.failureReported = true;
    pc::resetTextWindow();
    pc::setColour(7, 0);
    pc::clearScreen();
    pc::setColour(15, 0);
    showOnRow(12, errors.fatalMessage);
    terminateProgram();
}

void terminateProgram() {
    // Cleared first, so a RunTimeFailure raised by the steps below makes runTrapped throw
    // ProgramEnd instead of entering errorTrap again.
    errors.trapInstalled = false;
    closeAllFiles();
    ScreenInfo info;
    detectVideo(info);
    console.adapterFlags = info.adapterFlags;
    // A row count below 2 is not used as a screen height; 24 takes its place, and the cursor then
    // goes to that row.
    console.screenRowLimit = info.rows < 2 ? 24 : info.rows;
    pc::resetTextWindow();
    pc::moveTo(console.screenRowLimit, 79);
    pc::setColour(7, 0);
    pc::lineEnd();
    pc::present();
    throw ProgramEnd{};
}
