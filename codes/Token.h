// Tokens: what the scanner of one dialect makes of the bytes of one line.
// Every token covers bytes [offset, offset + length) of the line it came
// from, counted from 0, so a consumer can quote or copy them; the tokens of
// a line cover it completely and in order. Scanners produce tokens without
// allocating: a consumer pulls them one at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace codes {

enum class TokenKind : std::uint8_t {
    text,      // bytes shown as they are
    literal,   // bytes shaped like the start of a code but shown as written
               // (an "@" that begins nothing, a colour code with a bad digit);
               // shown exactly like text, kept apart for the check
    colour,    // a change of the text colour: Token::colour
    control,   // a screen or pager action: Token::control
    variable,  // a caller variable shown as its sample value: Token::variable
};

// Screen and pager actions. Each dialect maps its own codes onto these.
enum class Control : std::uint8_t {
    clearScreen,  // colour 7 on 0, clear the text window, cursor to its top-left
    pause,        // the pause prompt
    enter,        // the "press Enter" prompt
    noPause,      // no effect in the viewer; only removed
    noStop,       // no effect in the viewer; only removed
    timedPause,   // the pause prompt, going on by itself after about 10 seconds
    pagingOn,     // paging back on after noPause; no effect in the viewer
    bell,         // sound the bell
    newLine,      // a line end inside the line
};

// A change of the text colour. Attribute bytes are background * 16 +
// foreground, background 8..15 meaning blink. codes/ColourState.h applies
// one to a colour state, so consumers need not know which dialect made it.
struct ColourChange {
    enum class Op : std::uint8_t {
        attribute,         // value: the whole attribute byte
        foreground,        // value 0..15: the foreground; background kept
        background,        // value 0..15: the background, 8..15 blinking; foreground kept
        foregroundColour,  // value 0..7: the foreground's colour, its bright bit kept
        backgroundColour,  // value 0..7: the background's colour, its blink bit kept
        bright,            // foreground + 8
        blink,             // background + 8
        save,              // remember the attribute
        restore,           // back to the remembered attribute
    };
    Op op = Op::attribute;
    std::uint8_t value = 0x07;
};

struct Token {
    TokenKind kind = TokenKind::text;
    std::uint32_t offset = 0;  // first byte in the line
    std::uint32_t length = 0;  // bytes covered (what the code consumes)
    ColourChange colour{};     // kind == colour
    Control control{};         // kind == control
    std::uint16_t variable = 0;  // kind == variable: row of the variable table, from 0

    std::string_view bytes(std::string_view line) const { return line.substr(offset, length); }
};

// A scanner of one dialect over one line at a time. Besides their options,
// implementations keep only the line and the position reached in it, which
// this base holds; they are cheap to make, so each thread makes its own.
class LineScanner {
public:
    virtual ~LineScanner() = default;
    // Starts on a new line; the bytes must outlive the tokens taken from it.
    void reset(std::string_view line) {
        line_ = line;
        at_ = 0;
    }
    // The next token of the line, or false at its end.
    virtual bool next(Token& token) = 0;

protected:
    std::string_view line_;
    std::size_t at_ = 0;  // the first byte not yet taken
};

}  // namespace codes
