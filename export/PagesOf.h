// The pages of one display file, as values: the screens the viewer waits on
// while it shows the file (a full page's pause, a pause or Enter code, the
// END OF FILE prompt), or for a whole file one tall screen of every row as
// it would scroll past, a clear-screen code beginning the next one. Each
// call runs one viewer session of its own, without a terminal, a banner or
// a listing; calls on several threads share nothing. A file the viewer
// cannot show gives a failure record instead of (or after) its pages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/Page.h"
#include "platform/host/Host.h"
#include "viewer/Loader.h"

struct DisplayFile {
    std::string name;      // as the viewer names it: the pattern's directory and the listed name
    std::string hostPath;  // the host path that opens it (empty: `name` as a DOS path)
    std::optional<std::string> bytes;  // its bytes, when the caller has read them already
};

struct PageSettings {
    bool statusRow = true;     // pages keep the bottom row (status bar or END OF FILE bar)
    bool whole = false;        // one tall screen a clear instead of pages
    bool substitution = true;  // the codes' sample values (the DOS form's "/N" turns them off)
    // The END OF FILE bar of the last listed file ("e[X]it") or of one
    // before it ("[N]ext file").
    bool lastFile = true;
    DialectReader dialects;    // the reader of other dialects, if any
    LocalDateTime localTime{1995, 2, 3, 9, 5, 33};  // what the time and date codes show
    // At most this many pages (0: no limit); a file with more is cut there
    // and marked, so that pause or clear codes cannot multiply it without end.
    int maxPages = 0;
    int rows = 25;  // the screen's rows, the status row included
};

// Why a page ends.
enum class PageStop {
    fullPage,   // the pause after a full window
    pause,      // a pause or Enter code of the file
    endOfFile,  // the END OF FILE prompt
    wholeFile,  // a whole-file screen, ended by a clear or the end of the file
};

struct FilePage {
    Page page;
    PageStop stop = PageStop::endOfFile;
    int line = 0;  // the file's line being shown when the page ended (whole files: 0)
};

// A file the viewer could not show, named and explained in words, with the
// numbers of the error trap where they apply.
struct PageFailure {
    enum class Kind {
        cannotRead,   // opening or reading failed (a missing file, a directory, no access)
        doesNotFit,   // the line store refused a line: too many, or one too long
        notShown,     // the command line or the listing named nothing to show
        other,        // any other failure the error trap caught
    };
    Kind kind = Kind::other;
    std::string file;     // as the viewer names it (empty: no file yet)
    std::string message;  // "FILE: reason", or the reason alone without a file
    int errorNumber = 0;  // the run-time failure's number, 0 for a store refusal
    int resultCode = 0;   // the line store's result code, 0 for a run-time failure
    int elementNumber = 0;  // the line the failure came at
};

struct FilePages {
    std::vector<FilePage> pages;
    std::optional<PageFailure> failure;
    bool capped = false;  // the file had more than maxPages pages
};

FilePages pagesOf(const DisplayFile& file, const PageSettings& settings);
