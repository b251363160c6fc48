// Small pieces the line scanners of several dialects share: making tokens
// for a span of the current line and finding where the next code may start.
// Offsets count bytes from 0 in the line.
#pragma once

#include <cstdint>
#include <string_view>

#include "codes/Token.h"

namespace codes {

inline Token makeToken(TokenKind kind, std::size_t offset, std::size_t length) {
    Token token;
    token.kind = kind;
    token.offset = static_cast<std::uint32_t>(offset);
    token.length = static_cast<std::uint32_t>(length);
    return token;
}

inline Token colourToken(std::size_t offset, std::size_t length, ColourChange::Op op, int value) {
    Token token = makeToken(TokenKind::colour, offset, length);
    token.colour = ColourChange{op, static_cast<std::uint8_t>(value)};
    return token;
}

inline Token controlToken(std::size_t offset, std::size_t length, Control control) {
    Token token = makeToken(TokenKind::control, offset, length);
    token.control = control;
    return token;
}

inline bool isDecimal(char c) { return c >= '0' && c <= '9'; }

// 0..15 for a hex digit of either case, else -1.
inline int anyCaseHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The PC colour (blue 1, red 4) of an ANSI colour number (red 1, blue 4).
inline int pcColourOfAnsi(int ansi) {
    constexpr int pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return pc[ansi & 7];
}

// The length of text from `from` up to the next `introducer` (or the end).
inline std::size_t textUntil(std::string_view line, std::size_t from, char introducer) {
    std::size_t at = line.find(introducer, from);
    return (at == std::string_view::npos ? line.size() : at) - from;
}

}  // namespace codes
