// Watching one display file while it is edited: the file is shown as the
// viewer shows it, and each time it is saved the page is drawn again from
// the line it began with, as far as the file still has that line. A save
// that cannot be loaded is named on the status row (the bottom row) and the
// last page stays above it until a save loads again.
#pragma once

#include <string>

#include "platform/host/FileWatcher.h"
#include "viewer/Driver.h"

// The line at the top of the text window as the pager left it: the page's
// first line, or, once the page has scrolled on, the line `windowRows` - 1
// lines above the current one (lines that wrap are not counted apart).
int topLineShown(int pageStart, int currentLine, int windowRows);
// Where to show a saved file from: the line that was at the top while the
// file still has it, else the start of the file's last window.
int keptPageStart(int topLine, int lineCount, int windowRows);

// The status row naming a file that cannot be shown, and why: 80 columns.
std::string findingBar(const std::string& file, const std::string& reason);
// The status row telling how the file is watched (its directory gone or
// back, no inotify): 80 columns, until the next key.
std::string noticeBar(const std::string& file, const std::string& notice);

struct ViewerSession;

// Shows the file at `path` (a host path) until the user leaves it; never
// returns: every way out throws ProgramEnd.
// Without inotify (or with `method` polling) the file is looked at once a second.
[[noreturn]] void runWatching(ViewerSession& session, const std::string& path, const ViewSettings& settings,
                              WatchMethod method = WatchMethod::inotify);
