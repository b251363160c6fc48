// Converting a display file from one dialect to another through tokens:
// line dialects scanned line by line, ANSI laid onto its grid first. The
// warnings say, at the lines (counted by LF, as an editor counts them) and
// byte columns of the input, both from 1, everything the output cannot hold
// exactly; for ANSI, at the byte that wrote the cell concerned.
// Whatever follows the text (a Ctrl-Z and a SAUCE record) is kept unchanged.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codes/Dialect.h"
#include "codes/Writer.h"
#include "screen/LineRgb.h"
#include "convert/FilePositions.h"
#include "displayfile/LineSplitter.h"

struct Conversion {
    std::string bytes;
    std::vector<codes::Warning> warnings;
    // For ANSI with exact (24-bit or 256) colours, those of each line
    // written, by line from 0, which its codes spell only as the nearest PC
    // colours; empty for every other input.
    std::vector<LineRgb> lineRgb;
};

Conversion convertDialect(std::string_view input, codes::Dialect from, codes::Dialect to);

class LineConverter;

// A file of a line dialect (not ANSI) converted as it is read, a block at a
// time: the output and the warnings are handed on as each line is done, in
// the order of the file, so memory follows the longest line and not the
// file. The output is that of convertDialect for the whole file.
class LineStreamConverter {
public:
    using ByteSink = std::function<void(std::string_view)>;
    using WarningSink = std::function<void(const codes::Warning&)>;

    LineStreamConverter(codes::Dialect from, codes::Dialect to, ByteSink bytes, WarningSink warnings);
    ~LineStreamConverter();
    void feed(std::string_view block);
    void finish();

private:
    void take(std::string_view line) { pending_.emplace_back(line); }
    void convertPending(std::size_t keep);
    void endText();
    void emit(std::string_view bytes, bool last);

    codes::Dialect to_;
    ByteSink bytes_;
    WarningSink warnings_;
    std::unique_ptr<LineConverter> converter_;
    std::unique_ptr<codes::LineScanner> scanner_;
    LineSplitter splitter_;
    LineOffsets offsets_;
    std::deque<std::string> pending_;
    bool textEnded_ = false;
    bool finished_ = false;
    std::string held_;  // the last bytes of the output, where a SAUCE record may be
};
