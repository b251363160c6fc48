// The watch session: the file watcher's settled changes end whatever wait
// for a key the pager is in (the pager then ends the file as woken), and the
// page is drawn again.
// Between lines only the keyboard poll sees a save, so a slow modem pace
// shows it after the line being sent.
#include "viewer/WatchSession.h"

#include <algorithm>
#include <vector>

#include "console/Messages.h"
#include "errors/ErrorExits.h"
#include "platform/host/FileWatcher.h"
#include "platform/host/Host.h"
#include "platform/host/HostPath.h"
#include "viewer/Loader.h"
#include "viewer/Pager.h"
#include "viewer/ViewerSession.h"

namespace {
constexpr char esc = 27;

// Draws a notice on the status row and puts the cursor and colours back,
// so that the wait it came in goes on as it was.
void showNotice(ViewerSession& session, const std::string& notice) {
    TextScreen& screen = session.host.screen;
    int row = screen.cursorRow(), column = screen.cursorColumn();
    int foreground = screen.foreground(), background = screen.background();
    pc::moveTo(session.host, session.driver.viewerScreen.rows, 1);
    pc::setColour(session.host, 0, 7);
    pc::print(session.host, noticeBar(session.currentFile, notice));
    pc::moveTo(session.host, row, column);
    pc::setColour(session.host, foreground, background);
    pc::present(session.host);
    pc::showNow(session.host);
}

// The watcher's settled changes end the wait; what it has to tell is shown
// in a wait that no save breaks off, so that the page drawn after a save
// does not cover it.
class SaveSource final : public WaitSource {
public:
    SaveSource(FileWatcher& watcher, ViewerSession& session) : watcher_(watcher), session_(session) {}
    int fd() const override { return watcher_.fd(); }
    std::optional<std::chrono::nanoseconds> due() const override { return watcher_.wakeAt(); }
    bool check() override {
        bool saved = watcher_.takeSettledChange();
        for (std::string& notice : watcher_.takeNotices()) notices_.push_back(std::move(notice));
        if (saved) return true;
        if (watcher_.settlesAt()) return false;  // a save is on its way
        for (const std::string& notice : notices_) showNotice(session_, notice);
        notices_.clear();
        return false;
    }

private:
    FileWatcher& watcher_;
    ViewerSession& session_;
    std::vector<std::string> notices_;
};

// The keyboard watches the file for as long as the session runs.
struct Watching {
    Watching(Host& host, WaitSource& source) : keyboard(*host.keyboard) { keyboard.alsoWatch(&source); }
    ~Watching() { keyboard.alsoWatch(nullptr); }
    Keyboard& keyboard;
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;
};

// A wait that a save broke off leaves nothing behind.
void forgetTheWait(ViewerSession& session) {
    session.pager.waitingFor = WaitReason::none;
    session.pager.stopRequested = false;
    session.pager.nonstopMode = false;
    session.pager.previousPageRequested = false;
    session.console.acceptedKeys.clear();
    pc::showCursor(session.host, false);
}

// The last page stays; the status row says why the save is not shown, and
// only Q or Esc end the session until a save loads: true when a save came.
bool showFinding(ViewerSession& session, const std::string& reason) {
    pc::moveTo(session.host, session.driver.viewerScreen.rows, 1);
    pc::setColour(session.host, 0, 7);
    pc::print(session.host, findingBar(session.currentFile, reason));
    session.console.acceptedKeys = std::string("Q") + esc;
    return waitKey(session).woken;
}
}  // namespace

int topLineShown(int pageStart, int currentLine, int windowRows) {
    return std::max(pageStart, currentLine - (windowRows - 1));
}

int keptPageStart(int topLine, int lineCount, int windowRows) {
    if (topLine <= lineCount) return std::max(1, topLine);
    return std::max(1, lineCount - windowRows + 1);
}

std::string noticeBar(const std::string& file, const std::string& notice) {
    std::string bar = findingBar(file, notice);
    constexpr std::string_view keys = "  [Q] = Quit ";
    return bar.substr(0, bar.size() - keys.size()) + std::string(keys.size(), ' ');
}

std::string findingBar(const std::string& file, const std::string& reason) {
    constexpr std::string_view keys = "  [Q] = Quit ";
    constexpr std::string_view cut = "...";
    const std::size_t room = screenColumns - keys.size();
    // A long path gives up its front, not the reason at its end.
    std::string name = file;
    std::size_t fixed = 1 + 2 + reason.size();
    if (fixed + name.size() > room && fixed + cut.size() < room)
        name = std::string(cut) + name.substr(name.size() - (room - fixed - cut.size()));
    std::string bar = " " + name + ": " + reason;
    bar.resize(room, ' ');
    bar += keys;
    return bar;
}

void runWatching(ViewerSession& session, const std::string& path, const ViewSettings& settings, WatchMethod method) {
    session.driver.settings = settings;
    runTrapped(session, [&] {
        startUp(session);
        session.currentHostFile = hostPathFor(path);
        session.currentFile = path;
        session.driver.substitutionOn = settings.substitution;
        session.driver.listIndex = 1;
        session.driver.lastFile = true;
        FileWatcher watcher(session.currentHostFile, *session.host.clock, FileWatcher::defaultSettle, method);
        SaveSource source(watcher, session);
        Watching watching(session.host, source);
        pc::clearScreen(session.host);
        std::string finding = loadEditedFile(session);
        int firstLine = 1;
        for (;;) {
            bool saved = false;
            if (finding.empty()) {
                PagerEnd end = showFileFrom(session, firstLine);
                if (end == PagerEnd::fetchFailed) errorReport(session);
                saved = end == PagerEnd::woken;
            } else {
                saved = showFinding(session, finding);
            }
            if (!saved) break;
            forgetTheWait(session);
            int windowRows = session.driver.viewerScreen.rows - 1;
            int shownFrom = topLineShown(session.pager.pageStart, session.pager.currentLine, windowRows);
            finding = loadEditedFile(session);
            if (finding.empty()) firstLine = keptPageStart(shownFrom, session.loader.lineCount, windowRows);
        }
        terminateProgram(session);
    });
    throw ProgramEnd{};
}
