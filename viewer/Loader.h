// Loading a display file into the line store and giving its lines back by
// number. Line n of the current file is element n of the viewer's store;
// lines count from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codes/Dialect.h"
#include "displayfile/Limits.h"
#include "displayfile/LineSplitter.h"
#include "screen/ArtScreen.h"
#include "screen/LineRgb.h"

struct LoaderState {
    int lineCount = 0;    // lines 1 to lineCount of the current file are valid
    int longestLine = 0;  // longest line stored since start-up; never shrinks
    // The fetch buffer, longestLine wide, kept from fetch to fetch: the
    // store writes every byte of it, so only its width has to be set.
    std::string fetchBuffer;
    // The dialect the lines of the current file are written in: the one
    // its lines are scanned in when shown.
    codes::Dialect dialect = codes::Dialect::wildcat;
    // Art shown at its own width (binary art, ANSI art wider than 80
    // columns) instead of page by page; null for every other file.
    std::shared_ptr<const ShownArt> art;
    // The exact colours of the lines rewritten from ANSI that has any, by
    // line from 0; null for every other file.
    std::shared_ptr<const std::vector<LineRgb>> lineRgb;
};

struct ViewerSession;

// The most a store can hold: the index for 4,000 lines and about 1 MB of text.
constexpr std::int32_t lineStoreBudget = 1048575;

// Opens the viewer's store at start-up; returns with it open or ends the program.
void openLineStore(ViewerSession& session);
// Reads currentFile into the store and sets lineCount; returns or ends the program.
void loadDisplayFile(ViewerSession& session);
// The same for the current file's bytes, read already.
void loadDisplayBytes(ViewerSession& session, std::string_view bytes);
// The same for a file that is being edited: a file that cannot be read or
// stored gives the reason instead of ending the program. Empty when it loaded.
std::string loadEditedFile(ViewerSession& session);
// Why a file cannot be shown, in words: the run-time failure of opening or
// reading it, or the line store's refusal (result code) of line `lineNumber`.
std::string readFailureReason(int errorNumber);
std::string storeRefusalReason(int resultCode, int lineNumber);

// What a reader of other dialects makes of a file: the dialect its lines are
// written in, and, for a file that is no stream of lines (ANSI art), its
// text rewritten as lines of that dialect instead of the file's own bytes.
struct DialectRead {
    codes::Dialect lines = codes::Dialect::wildcat;
    std::optional<std::string> rewritten;
    // Background colours 8-F shown bright instead of blinking for this file.
    bool brightBackgrounds = false;
    // Art the viewer shows at its own width, made only by a viewer that
    // shows it, while the bytes given to the reader are still there; the
    // lines above stay what a page of it shows elsewhere (an export, the pipe).
    std::function<std::shared_ptr<const ShownArt>()> art;
    // Exact colours of the rewritten lines, which their codes spell only as
    // the nearest PC colours (see LoaderState::lineRgb).
    std::shared_ptr<const std::vector<LineRgb>> lineRgb;
};
// A reader of display files of other dialects, given a file's name and all
// its bytes. A session holds one for the whole run; without one every file
// is read as this program's own.
using DialectReader = std::function<DialectRead(std::string_view name, std::string_view bytes)>;
// Stores one line as line errors.elementNumber and moves on to the next.
void storeLine(ViewerSession& session, std::string_view text);
// Line n with its trailing blanks replaced by exactly one blank.
std::string fetchLine(ViewerSession& session, int n);
// The exact colours of line n (nullptr: the file has none), for an
// interpreter that shows it.
const LineRgb* lineRgbOf(const ViewerSession& session, int n);
// The same, or nothing when the store refuses it (its result in
// errors.resultCode), for a caller that reports the refusal itself.
std::optional<std::string> fetchStoredLine(ViewerSession& session, int n);
