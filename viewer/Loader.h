// Loading a display file into the line store and giving its lines back by
// number. Line n of the current file is element n of the viewer's store;
// lines count from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codes/Dialect.h"

struct LoaderState {
    int lineCount = 0;    // lines 1 to lineCount of the current file are valid
    int longestLine = 0;  // longest line stored since start-up; never shrinks
    // The fetch buffer, longestLine wide, kept from fetch to fetch: the
    // store writes every byte of it, so only its width has to be set.
    std::string fetchBuffer;
    // The dialect the lines of the current file are written in: the one
    // its lines are scanned in when shown.
    codes::Dialect dialect = codes::Dialect::wildcat;
};

extern LoaderState loader;

// The file being shown, as the driver builds it (directory part of the
// pattern and the listed name), and, when not empty, the host path that
// opens it (the listed entry's own host name); otherwise currentFile is
// opened as a DOS path.
extern std::string currentFile;
extern std::string currentHostFile;

constexpr int lineStoreCapacity = 4000;
// The most a store can hold: the index for 4,000 lines and about 1 MB of text.
constexpr std::int32_t lineStoreBudget = 1048575;

// Opens the viewer's store at start-up; returns with it open or ends the program.
void openLineStore();
// Reads currentFile into the store and sets lineCount; returns or ends the program.
void loadDisplayFile();
// The same for a file that is being edited: a file that cannot be read or
// stored gives the reason instead of ending the program. Empty when it loaded.
std::string loadEditedFile();

// What a reader of other dialects makes of a file: the dialect its lines are
// written in, and, for a file that is no stream of lines (ANSI art), its
// text rewritten as lines of that dialect instead of the file's own bytes.
struct DialectRead {
    codes::Dialect lines = codes::Dialect::wildcat;
    std::optional<std::string> rewritten;
};
// A reader of display files of other dialects, given a file's name and all
// its bytes. The program installs one for the whole run; without one every
// file is read as this program's own.
using DialectReader = std::function<DialectRead(std::string_view name, std::string_view bytes)>;
void installDialectReader(DialectReader reader);
// Stores one line as line errors.elementNumber and moves on to the next.
void storeLine(std::string_view text);
// Line n with its trailing blanks replaced by exactly one blank.
std::string fetchLine(int n);

// The line rules of DOS text files, fed a block at a time so that a line
// end split between two reads is still one line end.
struct LineSplitter {
    std::string line;            // the line read so far
    bool lineStarted = false;    // a byte of the current line has been seen
    bool afterLineEndCr = false; // the last byte was a CR that ended a line
    bool afterLoneLf = false;    // the last byte was an LF kept in the line
    bool fileEnded = false;      // a Ctrl-Z was met; nothing after it counts
    // Bytes of one line beyond this are read but not kept.
    std::size_t lineLimit = std::numeric_limits<std::size_t>::max();
};

using LineSink = std::function<void(std::string_view)>;

void splitDisplayBytes(LineSplitter& splitter, std::string_view bytes, const LineSink& onLine);
// The end of the file: hands on a last line that had no line end.
void finishDisplayLines(LineSplitter& splitter, const LineSink& onLine);
// The lines of a whole file at once.
std::vector<std::string> splitDisplayLines(std::string_view bytes);
