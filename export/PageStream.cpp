// The viewer run headless for its pages. Whole files are drawn from the
// viewer's own line store while it waits at each file's start prompt, by the
// same scanner and interpreter on a screen tall enough never to scroll.
#include "export/PageStream.h"

#include <memory>
#include <string_view>

#include "codes/DialectCodecs.h"
#include "errors/ErrorExits.h"
#include "files/FileList.h"
#include "platform/host/Host.h"
#include "platform/host/ScriptedKeyboard.h"
#include "viewer/Driver.h"
#include "viewer/HeadlessSession.h"
#include "viewer/Interpreter.h"
#include "viewer/Loader.h"
#include "viewer/ViewerSession.h"

namespace {

bool pageWait(WaitReason reason) {
    return reason == WaitReason::pagePause || reason == WaitReason::pauseCode || reason == WaitReason::enterCode ||
           reason == WaitReason::endOfFile;
}

// Rows a file's lines can take at most, when nothing scrolls: each line its
// line end and one row for every 80 bytes, with room for what codes add.
int tallEnough(const std::vector<std::string>& lines) {
    std::size_t rows = 1;
    for (const std::string& line : lines) rows += 2 + line.size() / screenColumns;
    return static_cast<int>(rows);
}

Page usedRows(const TextScreen& screen) {
    Page page = pageOf(screen, true);
    int used = screen.cursorRow() - (screen.cursorColumn() == 1 ? 1 : 0);
    page.rows.resize(static_cast<std::size_t>(used < 1 ? 1 : used));
    return page;
}

// The outputs of one whole file: a screen that grows instead of scrolling
// (drawn again, taller, should a line have made it scroll after all).
void wholeFile(const std::vector<std::string>& lines, codes::Dialect dialect, bool substitution, LocalDateTime now,
               const std::function<void(const Page&)>& emit) {
    for (int rows = tallEnough(lines);; rows *= 2) {
        std::vector<Page> pages;
        QuietLineHost lineHost(now);
        std::unique_ptr<codes::LineScanner> scanner = codes::makeScanner(dialect, substitution);
        TextScreen screen(rows);
        Interpreter interpreter(screen, lineHost, substitution);
        bool drawn = false;
        for (const std::string& line : lines) {
            scanner->reset(line);
            codes::Token token;
            while (scanner->next(token)) {
                if (token.kind == codes::TokenKind::control && token.control == codes::Control::clearScreen) {
                    if (drawn) pages.push_back(usedRows(screen));
                    screen = TextScreen(rows);
                }
                interpreter.apply(line, token);
                drawn = true;
            }
            screen.lineEnd();
            drawn = true;
        }
        if (screen.scrollCount() > 0) continue;
        if (drawn || pages.empty()) pages.push_back(usedRows(screen));
        for (const Page& page : pages) emit(page);
        return;
    }
}

std::string trimmed(const std::string& row) {
    std::size_t first = row.find_first_not_of(' '), last = row.find_last_not_of(' ');
    return first == std::string::npos ? std::string{} : row.substr(first, last - first + 1);
}

// The viewer's messages in rows first to last of its screen: not the
// banner, nor the notices that ask an operator at the screen to wait or to
// write the error down.
std::string messagesOf(const TextScreen& screen, int first, int last) {
    std::string text;
    for (int r = first; r <= last; ++r) {
        std::string row = trimmed(screen.rowText(r));
        bool notice = row.starts_with("Program will terminate") || row.starts_with(">>PLEASE WRITE DOWN");
        for (std::string_view line : bannerLines) notice = notice || row == trimmed(std::string(line));
        if (!row.empty() && !notice) text += row + "\n";
    }
    return text;
}

// Rows of the screen that the error exits write their report on.
constexpr int firstReportRow = 20, lastReportRow = 23;

std::vector<std::string> listedHostPaths(const FileListState& fileList) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < fileList.hostNames.size(); ++i)
        if (!fileList.hostNames[i].empty()) paths.push_back(listedHostPath(fileList, static_cast<int>(i)));
    return paths;
}

}  // namespace

PageRunEnd streamPages(const PageSource& source, const std::function<void(const PageOut&)>& sink) {
    HeadlessScript script;
    script.otherwise = enterKey;
    script.dialects = source.dialects;
    ViewerSession* session = nullptr;  // the run's, while it runs
    PageRunEnd end;
    std::string file, hostFile;
    int number = 0;
    std::vector<std::string> listed;  // the list is built before the first page
    auto emit = [&](const std::string& name, Page page) {
        // As the viewer shows the file: a file's record or --ice can ask
        // for bright backgrounds.
        page.brightBackgrounds = pc::brightBackgrounds(session->host);
        // Two host names can give one DOS name (Menu.bbs, MENU.BBS).
        if (name != file || session->currentHostFile != hostFile) file = name, hostFile = session->currentHostFile, number = 0;
        if (end.pages == 0) listed = listedHostPaths(session->fileList);
        ++end.pages;
        sink(PageOut{name, ++number, page, hostFile, listed});
    };
    HeadlessRun run = runHeadless(
        [&](ViewerSession& s) {
            session = &s;
            // Read as the run ends, however it ends.
            struct Ending {
                ViewerSession& s;
                PageRunEnd& end;
                ~Ending() {
                    end.viewerFailed = s.errors.failureReported;
                    end.file = s.currentFile;
                }
            } ending{s, end};
            runViewer(s, source.argumentText, source.shellNames);
        },
        script,
        [&](const WaitedScreen& wait) {
            if (source.whole) {
                if (wait.reason != WaitReason::startPrompt) return;
                std::vector<std::string> lines;
                for (int n = 1; n <= session->loader.lineCount; ++n) lines.push_back(fetchLine(*session, n));
                wholeFile(lines, session->loader.dialect, session->driver.substitutionOn, script.localTime,
                          [&](const Page& page) { emit(wait.file, page); });
            } else if (pageWait(wait.reason)) {
                emit(wait.file, pageOf(wait.screen, source.statusRow));
            }
        });
    // Once pages were shown, the screen above the error report is the last page.
    if (end.pages == 0) {
        end.viewerMessages = messagesOf(run.last, 1, run.last.rows());
    } else if (end.viewerFailed) {
        end.viewerMessages = messagesOf(run.last, firstReportRow, lastReportRow);
    }
    return end;
}
