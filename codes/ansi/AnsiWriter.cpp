// Spelling tokens as ANSI. The viewer drops a line's trailing blanks and
// draws one blank after it, so blanks at the end of the text are held back
// until something follows them, and each line end writes that one blank.
#include "codes/ansi/AnsiWriter.h"

#include <cstdio>
#include <string>

#include "screen/TextScreen.h"

namespace codes {

namespace {
constexpr char esc = '\x1b';
// The bytes the ANSI grid acts on instead of showing them.
bool isAnsiControl(unsigned char c) {
    return c == 0x07 || c == 0x08 || c == 0x09 || c == 0x0A || c == 0x0D || c == 0x1A || c == 0x1B;
}
}  // namespace

void AnsiWriter::glyph(char ch) {
    out_.bytes += ch;
    shownAny_ = true;
    wrapped_ = column_ == screenColumns;
    column_ = wrapped_ ? 1 : column_ + 1;
}

void AnsiWriter::flushBlanks() {
    for (; blanks_ > 0; --blanks_) glyph(' ');
}

void AnsiWriter::newRow() {
    // A glyph in column 80 has already moved the grid's cursor down.
    if (!wrapped_) out_.bytes += "\r\n";
    wrapped_ = false;
    column_ = 1;
}

void AnsiWriter::writeAttribute(std::uint8_t, std::uint8_t to, Place) {
    static constexpr char ansiDigits[] = "04261537";  // by PC colour number
    flushBlanks();
    std::string code{esc, '[', '0'};
    if (to & 0x08) code += ";1";
    if (to & 0x80) code += ";5";
    code += ";3";
    code += ansiDigits[to & 0x07];
    code += ";4";
    code += ansiDigits[(to >> 4) & 0x07];
    code += 'm';
    out_.bytes += code;
}

void AnsiWriter::writeText(std::string_view bytes, Place at) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c == ' ') {
            ++blanks_;
            continue;
        }
        flushBlanks();
        if (isAnsiControl(c)) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", c);
            warn({at.line, at.column + static_cast<int>(i)},
                 std::string("byte ") + hex + " is a glyph here but a control in ansi; written as a blank");
            c = ' ';
        }
        glyph(static_cast<char>(c));
    }
}

void AnsiWriter::writeControl(Control control, std::string_view, Place at) {
    flushBlanks();
    switch (control) {
        case Control::clearScreen:
            if (shownAny_) warn(at, "clear screen after text: the ansi grid keeps only what follows it");
            out_.bytes += "\x1b[0m\x1b[2J";
            column_ = 1;
            wrapped_ = false;
            return;
        case Control::bell: out_.bytes += '\x07'; return;
        case Control::newLine: newRow(); return;
        default:
            warn(at, std::string(controlName(control)) + " has no counterpart in ansi; left out");
            return;
    }
}

void AnsiWriter::writeVariable(std::uint16_t row, std::string_view bytes, Place at) {
    if (variableCode(row, bytes) == "@BELL@") {
        flushBlanks();
        out_.bytes += '\x07';
        return;
    }
    keepVariableAsText(row, bytes, at, "ansi");
}

void AnsiWriter::writeLineEnd(Place) {
    blanks_ = 0;
    glyph(' ');
    newRow();
}

}  // namespace codes
