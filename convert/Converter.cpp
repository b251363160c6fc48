// The conversion: every token of the input handed to the writer of the
// output dialect; then each line written is scanned again in the output
// dialect, and a line that would show otherwise than its source (text that
// reads as a code there) gets a warning too.
#include "convert/Converter.h"

#include <algorithm>

#include "codes/DialectCodecs.h"
#include "codes/Sauce.h"
#include "codes/WildcatLiterals.h"
#include "codes/ansi/AnsiCanvas.h"
#include "codes/ansi/GridLines.h"
#include "convert/Effects.h"
#include "convert/FilePositions.h"
#include "displayfile/LineSplitter.h"

namespace {
using codes::Dialect;
using codes::Place;
using codes::Token;
using codes::TokenKind;

constexpr std::string_view lineEnd = "\r\n";

// One line of the input as tokens, with the place of each.
struct SourceLine {
    std::string_view bytes;
    std::vector<Token> tokens;
    std::vector<Place> places;
};

void warnLiteral(Dialect from, Dialect to, const Token& token, std::string_view line, Place at,
                 std::vector<codes::Warning>& warnings) {
    if (token.kind != TokenKind::literal) return;
    if (from == Dialect::wildcat) {
        // Our own literals are what the viewer shows as written, except the
        // codes the BBS itself acts on.
        codes::LiteralReading reading = codes::readLiteral(line, token);
        if (reading.kind == codes::LiteralKind::hostCode)
            warnings.push_back({at, "host code " + std::string(line.substr(token.offset, reading.length)) +
                                        " is not simulated and has no counterpart in " + std::string(dialectName(to)) +
                                        "; kept as text"});
        return;
    }
    std::string shown;
    for (char c : token.bytes(line)) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20) {
            shown += "^";
            shown += static_cast<char>(b + 0x40);
        } else {
            shown += c;
        }
    }
    warnings.push_back({at, std::string(dialectName(from)) + " code " + shown + " is not one this program knows; kept as text"});
}

// The effects of the output written for one input line, scanned in `to`.
void outputEffects(std::string_view written, codes::LineScanner& scanner, EffectList& effects, Place at) {
    if (written.ends_with(lineEnd)) written.remove_suffix(lineEnd.size());
    for (;;) {
        std::size_t end = written.find(lineEnd);
        std::string_view piece = written.substr(0, end);
        scanner.reset(piece);
        Token token;
        while (scanner.next(token)) effects.add(token, token.bytes(piece), at);
        if (end == std::string_view::npos) break;
        effects.lineBreak(at);
        written.remove_prefix(end + lineEnd.size());
    }
}

}  // namespace

// Hands the lines of one input to the writer and checks what it wrote.
class LineConverter {
public:
    LineConverter(Dialect from, Dialect to) : from_(from), to_(to), writer_(codes::makeWriter(to, {result.bytes, result.warnings})) {
        rescanner_ = codes::makeScanner(to, true);
    }

    void line(const SourceLine& source, Place end) {
        std::size_t writtenFrom = result.bytes.size();
        std::size_t warningsBefore = result.warnings.size();
        EffectList& wanted = wanted_;
        wanted.clear();
        for (std::size_t i = 0; i < source.tokens.size(); ++i) {
            const Token& token = source.tokens[i];
            std::string_view bytes = source.bytes.substr(token.offset, token.length);
            warnLiteral(from_, to_, token, source.bytes, source.places[i], result.warnings);
            writer_->put(token, bytes, source.places[i]);
            wanted.add(token, bytes, source.places[i]);
        }
        writer_->endLine(end);
        if (!rescanner_) return;
        EffectList& got = got_;
        got.clear();
        outputEffects(std::string_view(result.bytes).substr(writtenFrom), *rescanner_, got, end);
        if (result.warnings.size() != warningsBefore) {
            // Already explained; the output's colour follows the source's again.
            outputColour_ = sourceColour_;
            return;
        }
        if (got.effects() == wanted.effects()) return;
        std::size_t i = 0;
        while (i < wanted.effects().size() && i < got.effects().size() && wanted.effects()[i] == got.effects()[i]) ++i;
        Place at = i < wanted.places().size() ? wanted.places()[i] : end;
        result.warnings.push_back({at, "text here reads as a code in " + std::string(dialectName(to_)) +
                                           ", so the output shows it differently"});
        outputColour_ = sourceColour_;
    }

    void finish(Place end) { writer_->finish(end); }

    // Hands on the warnings so far, in file order, and gives the bytes
    // written so far, which the next call lets go of.
    std::string_view drain(const LineStreamConverter::WarningSink& warnings) {
        std::stable_sort(result.warnings.begin(), result.warnings.end(), [](const codes::Warning& a, const codes::Warning& b) {
            return a.at.line != b.at.line ? a.at.line < b.at.line : a.at.column < b.at.column;
        });
        for (const codes::Warning& w : result.warnings) warnings(w);
        result.warnings.clear();
        drained_.swap(result.bytes);
        result.bytes.clear();
        return drained_;
    }

    Conversion result;

private:
    Dialect from_;
    Dialect to_;
    std::unique_ptr<codes::DialectWriter> writer_;
    std::unique_ptr<codes::LineScanner> rescanner_;
    codes::ColourState sourceColour_;
    codes::ColourState outputColour_;
    // The effects of a line, kept from line to line for their memory.
    EffectList wanted_{sourceColour_};
    EffectList got_{outputColour_};
    std::string drained_;
};

namespace {
Conversion fromLines(std::string_view input, Dialect from, Dialect to) {
    Conversion conversion;
    LineStreamConverter converter(
        from, to, [&](std::string_view bytes) { conversion.bytes += bytes; },
        [&](const codes::Warning& warning) { conversion.warnings.push_back(warning); });
    converter.feed(input);
    converter.finish();
    return conversion;
}

// Cells of the grid to the places in the file of the bytes that wrote
// them, lines counted by LF as an editor counts them; a cell nothing wrote
// takes the place found last.
class FilePlaces {
public:
    FilePlaces(std::string_view text, const codes::AnsiCanvas& canvas) : canvas_(canvas), positions_(text) {}
    Place of(Place cell) {
        bool onGrid = cell.line >= 1 && cell.line <= codes::AnsiCanvas::maxRows && cell.column >= 1 && cell.column <= canvas_.width();
        std::optional<std::size_t> offset = onGrid ? canvas_.origin(cell.line, cell.column) : std::nullopt;
        if (offset) last_ = positions_.of(*offset);
        return last_;
    }
    Place ofByte(std::size_t offset) const { return positions_.of(offset); }

private:
    const codes::AnsiCanvas& canvas_;
    FilePositions positions_;
    Place last_{1, 1};
};

Conversion fromGrid(std::string_view input, Dialect to) {
    LineConverter converter(Dialect::ansi, to);
    std::optional<codes::SauceRecord> sauce = codes::readSauce(input);
    int width = screenColumns;
    if (sauce && sauce->dataType == 1 && sauce->width > 0) width = sauce->width;
    codes::AnsiCanvas canvas(width);
    std::string_view text = codes::ansiText(input);
    canvas.feed(text);
    FilePlaces places(text, canvas);
    std::vector<codes::GridLine> lines = codes::gridLines(canvas, converter.result.warnings);
    for (codes::Warning& w : converter.result.warnings) w.at = places.of(w.at);
    if (canvas.overflowed())
        converter.result.warnings.push_back({places.of({codes::AnsiCanvas::maxRows, 1}),
                                               "the art goes on past row " + std::to_string(codes::AnsiCanvas::maxRows) +
                                                   ", more than a display file can hold; the rest is written over that row"});
    if (std::optional<std::size_t> bell = canvas.firstBellLeftOut())
        converter.result.warnings.push_back({places.ofByte(*bell), "more than " + std::to_string(codes::AnsiCanvas::maxBells) +
                                                                       " bells; this one and those after it are left out"});
    if (std::optional<std::size_t> wipe = canvas.firstWipe())
        converter.result.warnings.push_back(
            {places.ofByte(*wipe), "clear screen after art: the output keeps only what is drawn after it"});
    if (sauce && sauce->iceColours) {
        for (int r = 1; r <= canvas.usedRows(); ++r) {
            int c = 1;
            while (c <= canvas.width() && !(canvas.cell(r, c).attr & 0x80)) ++c;
            if (c > canvas.width()) continue;
            converter.result.warnings.push_back(
                {places.of({r, c}), "bright background (iCE colours in the SAUCE record) written as blink: bright only where bright backgrounds are shown"});
            break;
        }
    }
    for (const codes::GridLine& line : lines) {
        SourceLine source{line.bytes, line.tokens, {}};
        std::size_t bell = 0;
        for (std::size_t i = 0; i < line.tokens.size(); ++i) {
            bool isBell = line.tokens[i].kind == TokenKind::control && line.tokens[i].control == codes::Control::bell;
            // A bell stands in no cell: its place is that of its own byte.
            source.places.push_back(isBell ? places.ofByte(line.bellOffsets[bell++]) : places.of(line.places[i]));
        }
        Place end = source.places.empty() ? places.of({1, 1}) : source.places.back();
        converter.line(source, end);
    }
    converter.finish(places.of({canvas.usedRows() + 1, 1}));
    Conversion conversion;
    conversion.bytes = converter.drain([&](const codes::Warning& w) { conversion.warnings.push_back(w); });
    if (canvas.anyRgb())
        for (codes::GridLine& line : lines) conversion.lineRgb.push_back(std::move(line.rgb));
    return conversion;
}
}  // namespace

Conversion convertDialect(std::string_view input, Dialect from, Dialect to) {
    if (from != Dialect::ansi) return fromLines(input, from, to);
    Conversion conversion = fromGrid(input, to);
    // What follows the text (a SAUCE record, notes after a Ctrl-Z) is kept
    // as it was, after a Ctrl-Z.
    std::string_view tail = input.substr(codes::ansiText(input).size());
    if (!tail.empty() && tail.front() != '\x1a') conversion.bytes += '\x1a';
    conversion.bytes += tail;
    // The grid's lines are written for 80 columns whatever width the art
    // had; a record left at another width would make the next reader of
    // the ANSI lay them out at that width.
    codes::setSauceWidth(conversion.bytes, screenColumns);
    return conversion;
}

namespace {
// Enough of the output's end for a SAUCE record and its longest comments.
constexpr std::size_t sauceRoom = codes::sauceRecordSize + 5 + 64 * 255;
}  // namespace

LineStreamConverter::LineStreamConverter(Dialect from, Dialect to, ByteSink bytes, WarningSink warnings)
    : to_(to), bytes_(std::move(bytes)), warnings_(std::move(warnings)),
      converter_(std::make_unique<LineConverter>(from, to)), scanner_(codes::makeScanner(from, true)) {}

LineStreamConverter::~LineStreamConverter() = default;

void LineStreamConverter::feed(std::string_view block) {
    if (textEnded_) {
        emit(block, false);
        return;
    }
    std::size_t zed = block.find('\x1a');
    offsets_.append(block.substr(0, zed));
    splitDisplayBytes(splitter_, block, [this](std::string_view line) { take(line); });
    // A line is taken once the next one is whole: its line end's bytes are here then.
    convertPending(1);
    offsets_.release();
    if (zed == std::string_view::npos) return;
    endText();
    emit(block.substr(zed), false);
}

void LineStreamConverter::convertPending(std::size_t keep) {
    while (pending_.size() > keep) {
        const std::string& line = pending_.front();
        offsets_.next(line);
        SourceLine source{line, {}, {}};
        scanner_->reset(line);
        Token token;
        while (scanner_->next(token)) {
            source.tokens.push_back(token);
            source.places.push_back(offsets_.place(offsets_.offset(token.offset)));
        }
        converter_->line(source, offsets_.place(offsets_.offset(line.size())));
        pending_.pop_front();
        emit(converter_->drain(warnings_), false);
    }
}

void LineStreamConverter::endText() {
    textEnded_ = true;
    finishDisplayLines(splitter_, [this](std::string_view line) { take(line); });
    convertPending(0);
    converter_->finish(offsets_.place(offsets_.size()));
    emit(converter_->drain(warnings_), false);
}

void LineStreamConverter::finish() {
    if (finished_) return;
    if (!textEnded_) endText();
    finished_ = true;
    emit({}, true);
}

void LineStreamConverter::emit(std::string_view bytes, bool last) {
    held_ += bytes;
    if (last) {
        if (to_ == Dialect::ansi) codes::setSauceWidth(held_, screenColumns);
        bytes_(held_);
        held_.clear();
        return;
    }
    if (held_.size() < 2 * sauceRoom) return;
    bytes_(std::string_view(held_).substr(0, held_.size() - sauceRoom));
    held_.erase(0, held_.size() - sauceRoom);
}
