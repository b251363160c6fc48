// One file through a headless viewer session: the pager's waits become the
// pages, the error trap's record the failure. Whole files are drawn from the
// session's line store while it waits at the file's start prompt, by the
// same scanner and interpreter on a screen tall enough never to scroll.
#include "export/PagesOf.h"

#include <algorithm>
#include <memory>

#include "codes/DialectCodecs.h"
#include "errors/ErrorExits.h"
#include "platform/host/ScriptedKeyboard.h"
#include "viewer/Driver.h"
#include "viewer/HeadlessSession.h"
#include "viewer/Interpreter.h"
#include "viewer/ViewerSession.h"

namespace {

std::optional<PageStop> stopAt(WaitReason reason) {
    switch (reason) {
        case WaitReason::pagePause: return PageStop::fullPage;
        case WaitReason::pauseCode:
        case WaitReason::enterCode: return PageStop::pause;
        case WaitReason::endOfFile: return PageStop::endOfFile;
        default: return std::nullopt;
    }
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
    if (!page.rgb.empty()) page.rgb.resize(page.rows.size());
    return page;
}

// The outputs of one whole file: a screen that grows instead of scrolling
// (drawn again, taller, should a line have made it scroll after all).
std::vector<Page> wholeFile(const std::vector<std::string>& lines, const ViewerSession& session, codes::Dialect dialect,
                            bool substitution, LocalDateTime now, std::size_t maxPages, bool& capped) {
    for (int rows = tallEnough(lines);; rows *= 2) {
        std::vector<Page> pages;
        QuietLineHost lineHost(now);
        std::unique_ptr<codes::LineScanner> scanner = codes::makeScanner(dialect, substitution);
        TextScreen screen(rows);
        Interpreter interpreter(screen, lineHost, substitution);
        bool drawn = false;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const std::string& line = lines[n];
            interpreter.setLineRgb(lineRgbOf(session, static_cast<int>(n) + 1));
            scanner->reset(line);
            codes::Token token;
            while (scanner->next(token)) {
                if (token.kind == codes::TokenKind::control && token.control == codes::Control::clearScreen) {
                    if (drawn) pages.push_back(usedRows(screen));
                    if (maxPages > 0 && pages.size() >= maxPages) {
                        capped = true;
                        return pages;
                    }
                    screen = TextScreen(rows);
                }
                interpreter.applyExact(line, token);
                drawn = true;
            }
            screen.lineEnd();
            drawn = true;
        }
        if (screen.scrollCount() > 0) continue;
        if (drawn || pages.empty()) pages.push_back(usedRows(screen));
        return pages;
    }
}

// The record of the failure the error trap reported, if it reported one;
// `loading` when it came while the file was opened and read.
std::optional<PageFailure> failureOf(const ViewerSession& session, bool loading) {
    const ErrorState& errors = session.errors;
    if (!errors.failureReported) return std::nullopt;
    PageFailure failure;
    failure.file = session.currentFile;
    failure.errorNumber = errors.errorNumber;
    failure.resultCode = errors.resultCode;
    failure.elementNumber = errors.elementNumber;
    std::string reason;
    if (errors.resultCode != 0) {
        failure.kind = PageFailure::Kind::doesNotFit;
        failure.errorNumber = 0;
        reason = storeRefusalReason(errors.resultCode, errors.elementNumber);
    } else if (errors.errorNumber == outOfMemory) {
        reason = "out of memory";
    } else if (loading) {
        failure.kind = PageFailure::Kind::cannotRead;
        reason = readFailureReason(errors.errorNumber);
    } else {
        reason = "failed with run-time error " + std::to_string(errors.errorNumber);
    }
    failure.message = failure.file + ": " + reason;
    return failure;
}

}  // namespace

FilePages pagesOf(const DisplayFile& file, const PageSettings& settings) {
    HeadlessScript script;
    script.otherwise = enterKey;
    script.dialects = settings.dialects;
    script.localTime = settings.localTime;
    script.rows = settings.rows;
    FilePages result;
    ViewerSession* running = nullptr;  // the session, while it runs
    bool loading = false;
    auto show = [&](ViewerSession& session) {
        running = &session;
        try {
            runTrapped(session, [&] {
                startUp(session);
                session.besideOtherSessions = true;
                session.currentFile = file.name;
                session.currentHostFile = file.hostPath;
                session.driver.substitutionOn = settings.substitution;
                session.driver.listIndex = 1;
                session.driver.lastFile = settings.lastFile;
                loading = true;
                if (file.bytes) {
                    loadDisplayBytes(session, *file.bytes);
                } else {
                    loadDisplayFile(session);
                }
                loading = false;
                if (showFile(session) == PagerEnd::fetchFailed) errorReport(session);
                terminateProgram(session);
            });
        } catch (const ProgramEnd&) {
            result.failure = failureOf(session, loading);
            throw;
        }
    };
    runHeadless(show, script, [&](const WaitedScreen& wait) {
        ViewerSession& session = *running;
        if (settings.whole) {
            if (wait.reason != WaitReason::startPrompt) return;
            std::vector<std::string> lines;
            for (int n = 1; n <= session.loader.lineCount; ++n) lines.push_back(fetchLine(session, n));
            std::size_t most = static_cast<std::size_t>(std::max(settings.maxPages, 0));
            for (Page& page : wholeFile(lines, session, session.loader.dialect, session.driver.substitutionOn, settings.localTime,
                                        most, result.capped)) {
                page.brightBackgrounds = pc::brightBackgrounds(session.host);
                result.pages.push_back(FilePage{std::move(page), PageStop::wholeFile, 0});
            }
        } else if (std::optional<PageStop> stop = stopAt(wait.reason)) {
            Page page = pageOf(wait.screen, settings.statusRow);
            // As the viewer shows the file: its record or --ice can ask for bright backgrounds.
            page.brightBackgrounds = pc::brightBackgrounds(session.host);
            if (settings.maxPages > 0 && result.pages.size() >= static_cast<std::size_t>(settings.maxPages)) {
                // One page more than the limit: the file is cut, its session ended here.
                result.capped = true;
                throw ScriptEnded{};
            }
            result.pages.push_back(FilePage{std::move(page), *stop, wait.line});
        }
    });
    return result;
}
