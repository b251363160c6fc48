// The error trap, the reports on rows 20 to 23, the fatal-message screen and
// the orderly end. Rows count from 1; every message is centred by showMessage.
#include "errors/ErrorExits.h"

#include "console/Messages.h"
#include "console/NumberText.h"
#include "console/Video.h"
#include "platform/host/Host.h"
#include "platform/host/HostFiles.h"

namespace {
// showMessage is given no text of its own, so the text travels in `messageText` and replaces what
// was there.
void showOnRow(ErrorSession& session, int row, const std::string& text) {
    pc::moveToRow(session.host, row);
    session.console.messageText = text;
    showMessage(session);
}

struct DiskMessage {
    int errorNumber;
    const char* text;
};

// diskErrorExit looks its text up here; a number without a row gets no message and no wait.
constexpr DiskMessage diskMessages[] = {
    {70, "DOS REFUSES ACCESS TO TARGET FILE - CHECK DIRECTORY"},   // permission denied
    {71, "FLOPPY DISK DOOR IS OPEN - CLOSE IT, THEN START OVER"},  // disk not ready
    {72, "FAULTY FLOPPY DISK - PLEASE USE ANOTHER"},               // disk-media error
};
}  // namespace

// Only sets the flag that runTrapped reads; while it is false, a failure ends the program without
// a report.
void installErrorTrap(ErrorSession& session) { session.errors.trapInstalled = true; }

void errorTrap(ErrorSession& session, int errorNumber) {
    session.errors.failureReported = true;
    clearRows(session, 20, 23);
    pc::moveToRow(session.host, 20);
    playTone(session, 660);
    playTone(session, 550);
    // Has to be stored before diskErrorExit is called, which picks its message by this number.
    session.errors.errorNumber = errorNumber;
    if (!session.errors.fatalMessage.empty()) {
        session.console.messageText = session.errors.fatalMessage;
        showMessage(session);
        session.console.messageText.clear();
    }
    // Does not return for 70 and above, so those failures get no traceback line. Failure 7,
    // exhausted memory, goes on to row 21 and errorReport.
    if (errorNumber > 69) diskErrorExit(session);
    closeAllFiles(session.files);
    showOnRow(session, 21, " ++ TRACEBACK:" + numberText(errorNumber));
    errorReport(session);
}

void errorReport(ErrorSession& session) {
    session.errors.failureReported = true;
    // A nonzero result code takes over the report: elementErrorReport ends the program, so the
    // request and the wait below are skipped.
    if (session.errors.resultCode != 0) elementErrorReport(session);
    // Starts at row 22 to leave errorTrap's traceback on row 21 standing.
    clearRows(session, 22, 23);
    showOnRow(session, 22, ">>PLEASE WRITE DOWN THE ERROR INFORMATION<<");
    closeAllFiles(session.files);
    showOnRow(session, 23, " Program will terminate in 5 seconds - or strike any key ");
    timedWait(session, 5);
    terminateProgram(session);
}

void diskErrorExit(ErrorSession& session) {
    session.errors.failureReported = true;
    const char* message = nullptr;
    for (const DiskMessage& row : diskMessages)
        if (row.errorNumber == session.errors.errorNumber) message = row.text;
    clearRows(session, 22, 23);
    pc::moveToRow(session.host, 22);
    // With 71 the floppy door text appears and the program waits up to 15 seconds; with 73 no row
    // matches, and it ends at once.
    if (message) {
        showOnRow(session, 22, message);
        pc::setColour(session.host, 7, 0);
        closeAllFiles(session.files);
        showOnRow(session, 23, "Program will terminate in 15 seconds - or strike any key");
        timedWait(session, 15);
    }
    terminateProgram(session);
}

void elementErrorReport(ErrorSession& session) {
    session.errors.failureReported = true;
    // Row 21 is cleared too, which removes a traceback that errorTrap wrote there.
    clearRows(session, 21, 23);
    showOnRow(session, 22, "ECode error:" + numberText(session.errors.resultCode) + ", Element:" + numberText(session.errors.elementNumber));
    terminateProgram(session);
}

void fatalMessageExit(ErrorSession& session) {
    session.errors.failureReported = true;
    pc::resetTextWindow(session.host);
    pc::setColour(session.host, 7, 0);
    pc::clearScreen(session.host);
    pc::setColour(session.host, 15, 0);
    showOnRow(session, 12, session.errors.fatalMessage);
    terminateProgram(session);
}

void terminateProgram(ErrorSession& session) {
    // The screen and file work must come first, as the throw leaves at once.
    endProgram(session);
    throw ProgramEnd{};
}

void endProgram(ErrorSession& session) {
    // Taken down first, so that runTrapped answers a later failure with ProgramEnd instead of
    // starting another report.
    session.errors.trapInstalled = false;
    // The error exits may have closed the files already, so this call can come with none open.
    closeAllFiles(session.files);
    ScreenInfo info;
    detectVideo(session.host, info);
    session.console.adapterFlags = info.adapterFlags;
    // A row count of 0 or 1 is not taken as a real screen size and becomes 24; 25 or 50 is used as
    // it is. The cursor then goes to that row.
    session.console.screenRowLimit = info.rows < 2 ? 24 : info.rows;
    pc::resetTextWindow(session.host);
    pc::moveTo(session.host, session.console.screenRowLimit, 79);
    pc::setColour(session.host, 7, 0);
    pc::lineEnd(session.host);
    pc::present(session.host);
}
