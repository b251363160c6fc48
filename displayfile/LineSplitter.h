// The line rules of DOS display files, fed a block at a time so that a line
// end split between two reads is still one line end: CR or CR LF ends a
// line, an LF alone stays in the line (and so does a CR right after it), NUL
// bytes are dropped, Ctrl-Z ends the text. Each line comes with the file
// offsets (from 0) its bytes came from; lines are numbered from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// One line as the loader stores it. Its view lasts until the sink returns.
struct DisplayLine {
    int number = 0;            // from 1
    std::string_view stored;   // NUL bytes dropped
    std::size_t start = 0;     // file offset just past the previous line end
    std::size_t end = 0;       // file offset of its line end (or of the text's end)
    // Per stored byte, when NULs were dropped and the splitter traces offsets.
    const std::vector<std::uint32_t>* offsets = nullptr;
    std::size_t lineFeedsBefore = 0;  // LF bytes in the file before `start`
    std::size_t fileOffset(std::size_t k) const {
        if (k >= stored.size()) return end;
        return offsets ? (*offsets)[k] : start + k;
    }
};

// The kinds of line end met so far.
struct LineEnds {
    int crLf = 0;    // CR LF pairs
    int loneCr = 0;  // a CR alone (still a line end for the viewer)
    int loneLf = 0;  // an LF alone, kept inside the line
    std::size_t firstLoneLf = std::string_view::npos;
};

struct LineSplitter {
    // Bytes of one line beyond this are read but not kept.
    std::size_t lineLimit = std::numeric_limits<std::size_t>::max();
    // Whether lines that lost NUL bytes carry the offset of each byte.
    bool traceOffsets = false;
    bool fileEnded = false;      // a Ctrl-Z was met; nothing after it counts
    bool lineStarted = false;    // a byte of the current line has been seen
    // The current line's bytes from earlier blocks, or since a NUL was dropped.
    std::string line;
    LineEnds ends;

    // The rest is the splitter's own.
    bool afterLineEndCr = false; // the last byte but NULs was a CR that ended a line
    bool crJustBefore = false;   // the very last byte was that CR
    bool afterLoneLf = false;    // the last byte but NULs was an LF kept in the line
    bool copied = false;         // the current line's bytes are in `line`
    bool lostNul = false;        // a NUL was dropped since the last line end
    std::size_t consumed = 0;    // file offset of the next block's first byte
    std::size_t lineStart = 0;   // file offset just past the last line end
    int lineNumber = 0;
    std::size_t lineFeeds = 0;        // LF bytes read so far
    std::size_t lineFeedsInLine = 0;  // of them, kept in the current line
    std::vector<std::uint32_t> offsets;
};

using LineSink = std::function<void(std::string_view)>;
using DisplayLineSink = std::function<void(const DisplayLine&)>;

void splitDisplayBytes(LineSplitter& splitter, std::string_view bytes, const DisplayLineSink& onLine);
void splitDisplayBytes(LineSplitter& splitter, std::string_view bytes, const LineSink& onLine);
// The end of the file: hands on a last line that had no line end.
void finishDisplayLines(LineSplitter& splitter, const DisplayLineSink& onLine);
void finishDisplayLines(LineSplitter& splitter, const LineSink& onLine);
// The lines of a whole file at once.
std::vector<std::string> splitDisplayLines(std::string_view bytes);
