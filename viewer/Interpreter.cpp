// Applying tokens to the screen model.
#include "viewer/Interpreter.h"

#include <algorithm>

#include "codes/ColourState.h"
#include "codes/DialectCodecs.h"
#include "codes/VariableTable.h"

namespace {
// Keeps the last two digits and pads with a zero: 1995 gives "95" and 5 gives "05". Writes exactly
// two characters and no NUL; the value must not be negative.
void twoDigits(char* out, int value) {
    out[0] = static_cast<char>('0' + value % 100 / 10);
    out[1] = static_cast<char>('0' + value % 10);
}
}  // namespace

Interpreter::Interpreter(TextScreen& screen, LineHost& host, bool substitution, codes::Dialect dialect)
    : screen_(screen), host_(host), scanner_(substitution) {
    // Our own scanner_ exists in either case, because renderExact reads lines with it whatever the
    // dialect.
    if (dialect != codes::Dialect::wildcat) otherScanner_ = codes::makeScanner(dialect, substitution);
}

// Feeds the line's tokens to the screen by one of three routes; exact colours take precedence over
// another dialect. When a prompt returns false, the rest of the line is dropped and its line end
// is not counted.
void Interpreter::renderLine(std::string_view line) {
    // paceHost_ must be set whenever pace_ is, as it is dereferenced without a test here and in
    // write, arrive and apply.
    if (pace_) pace_->start(pc::monotonic(*paceHost_));
    bool whole = true;
    if (lineRgb_) [[unlikely]] {
        whole = renderExact(line);
    } else if (otherScanner_) [[unlikely]] {
        whole = applyOther(line);
    } else {
        scanner_.reset(line);
        codes::Token token;
        while (whole && scanner_.next(token)) whole = apply(line, token);
    }
    if (whole) arrive(lineEndBytes);
}

// Out of the way of our own codes' loop, which the compiler then lays out
// as it would without other dialects.
[[gnu::noinline]] bool Interpreter::applyOther(std::string_view line) {
    otherScanner_->reset(line);
    codes::Token token;
    while (otherScanner_->next(token))
        if (!apply(line, token)) return false;
    return true;
}

// Lines with exact colours are rewritten ANSI: always in our own codes.
[[gnu::noinline]] bool Interpreter::renderExact(std::string_view line) {
    scanner_.reset(line);
    codes::Token token;
    while (scanner_.next(token))
        if (!applyExact(line, token)) return false;
    return true;
}

bool Interpreter::applyExact(std::string_view line, const codes::Token& token) {
    // Only text and literals take exact colours; colour codes, controls and variables behave as on
    // any other line.
    if (!lineRgb_ || (token.kind != codes::TokenKind::text && token.kind != codes::TokenKind::literal)) return apply(line, token);
    writeExact(std::string_view(line.data() + token.offset, token.length));
    return true;
}

// A run of glyphs at a time in the exact colours it is in.
void Interpreter::writeExact(std::string_view text) {
    const LineRgb& runs = *lineRgb_;
    // Runs must be in rising order of `from`. With runs from 0 and 10, glyph_ at 4 and 20
    // characters to write, the first pass writes 6 in the first run's colours and the second
    // writes 14 in the next. Runs already reached are skipped first, so a span is never 0 and the
    // loop always advances.
    while (!text.empty()) {
        while (nextRun_ < runs.size() && runs[nextRun_].from <= glyph_) ++nextRun_;
        std::size_t span = text.size();
        if (nextRun_ < runs.size()) span = std::min<std::size_t>(span, runs[nextRun_].from - glyph_);
        // Glyphs before the first run get a default CellRgb.
        screen_.setRgb(nextRun_ > 0 ? runs[nextRun_ - 1].colours : CellRgb{});
        write(text.substr(0, span));
        text.remove_prefix(span);
        // glyph_ and nextRun_ outlast the call, so the next token of the line goes on where this
        // one stopped.
        glyph_ += static_cast<std::uint32_t>(span);
    }
}

void Interpreter::write(std::string_view text) {
    if (pace_) {
        writePaced(*paceHost_, screen_, *pace_, text);
    } else {
        screen_.write(text);
    }
}

// Adds the bytes and then waits until the pace allows for all counted so far; arrive(0) waits
// without adding any. Does nothing without a pace.
void Interpreter::arrive(int bytes) {
    if (!pace_) return;
    pace_->count(bytes);
    waitForLine(*paceHost_, *pace_);
}

// Returns false only when the host's prompt does, which tells the callers to abandon the line.
bool Interpreter::apply(std::string_view line, const codes::Token& token) {
    using codes::TokenKind;
    switch (token.kind) {
        case TokenKind::text:
        case TokenKind::literal:
            // The scanner's tokens lie within the line: no bounds to check.
            write(std::string_view(line.data() + token.offset, token.length));
            break;
        case TokenKind::colour: {
            if (token.colour.op == codes::ColourChange::Op::attribute) {
                colour_.attribute = token.colour.value;
            } else {
                // Relative changes work from the colour of the moment, which
                // the pager may have set.
                colour_.attribute = static_cast<std::uint8_t>(
                    (textColour.background + (textColour.foreground > 15 ? 8 : 0)) * 16 + (textColour.foreground & 15));
                colour_ = codes::applyColour(colour_, token.colour);
            }
            // Splits the attribute byte back into the screen's form, where its top bit is carried
            // as 16 added to the foreground: 148 gives b 9 and f 4, so foreground 20 on background
            // 1. The expression above is the reverse, (1 + 8) * 16 + 4 = 148, so a relative change
            // loses nothing on the way.
            int b = colour_.attribute >> 4;
            int f = colour_.attribute & 15;
            textColour = TextColour{f + (b > 7 ? 16 : 0), b % 8};
            screen_.setColour(textColour.foreground, textColour.background);
            // Colour codes cost transmission time too, but the bytes are only counted here; the
            // wait comes with later output.
            if (pace_) pace_->count(colourBytes(makeAttribute(textColour.foreground, textColour.background)));
            break;
        }
        case TokenKind::control:
            switch (token.control) {
                case codes::Control::clearScreen:
                    // Waits before clearing, so the text already written stays visible for its
                    // share of the time.
                    arrive(clearScreenBytes);
                    screen_.setColour(7, 0);
                    screen_.clearWindow();
                    break;
                case codes::Control::pause:
                case codes::Control::timedPause:
                case codes::Control::enter:
                    // Lets the text before the prompt finish arriving, so the prompt does not
                    // appear early.
                    arrive(0);
                    if (!host_.prompt(token.control)) return false;
                    // The rest of the line goes out once the prompt is answered.
                    if (pace_) pace_->start(pc::monotonic(*paceHost_));
                    break;
                case codes::Control::bell:
                    arrive(1);
                    host_.bell();
                    break;
                case codes::Control::newLine:
                    arrive(lineEndBytes);
                    screen_.lineEnd();
                    break;
                default:  // removed, no effect
                    break;
            }
            break;
        case TokenKind::variable:
            writeVariable(token.variable);
            break;
    }
    return true;
}

// `row` indexes variableTable without a check, so it must come from a scanner's token. Values go
// through write and arrive, so they are paced like ordinary text.
void Interpreter::writeVariable(int row) {
    using enum codes::VariableOutput;
    const codes::VariableRow& variable = codes::variableTable[row];
    switch (variable.output) {
        case text:
        case nodeNumber:
            write(variable.sample);
            break;
        case textLineEnd:
            write(variable.sample);
            arrive(lineEndBytes);
            screen_.lineEnd();
            break;
        case timeOfDay: {
            LocalDateTime now = host_.localNow();
            // Has no room for a NUL, so the length is passed on explicitly; 9:05 is written as
            // "09:05".
            char hhmm[5] = {0, 0, ':', 0, 0};
            twoDigits(hhmm, now.hour);
            twoDigits(hhmm + 3, now.minute);
            write(std::string_view(hhmm, sizeof hhmm));
            break;
        }
        case date: {
            // The date is read once for each of its two pieces.
            LocalDateTime monthDay = host_.localNow();
            char text[8] = {0, 0, '-', 0, 0, '-', 0, 0};
            twoDigits(text, monthDay.month);
            twoDigits(text + 3, monthDay.day);
            LocalDateTime year = host_.localNow();
            // Only the last two digits are kept: 3 February 1995 reads "02-03-95".
            twoDigits(text + 6, year.year);
            write(std::string_view(text, sizeof text));
            break;
        }
        case bell:
            // A bell counts as one byte of the line, and what came before it has arrived by the
            // time it sounds.
            arrive(1);
            host_.bell();
            break;
    }
}
