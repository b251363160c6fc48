// Reading a terminal's cells back as the PC screen they show: the CP437
// byte's glyph and the PC attribute, so that a test can compare what the
// terminal shows with the text screen model cell by cell. Rows and columns
// count from 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/terminal/TerminalCapabilities.h"
#include "screen/TextScreen.h"
#include "tests/terminal/VirtualTerminal.h"

// The PC attribute a terminal cell shows, read with the colour depth the
// presenter used; nullopt when the cell has a default (never set) colour.
// On a monochrome terminal the result is white or bright white on black,
// or either on white (reverse video).
std::optional<std::uint8_t> pcAttributeOf(const ScreenCell& cell, ColourDepth colours);

// Differences between the terminal and the model over the area both show
// (up to `limit` of them, one a line); empty when they look the same.
// Blank cells are compared by their background only.
std::string screenDifferences(const VirtualTerminal& terminal, const TextScreen& model, ColourDepth colours,
                              int limit = 5);
// The same for a terminal that may lack blink: there a blinking cell is
// expected to show steady.
std::string screenDifferences(const VirtualTerminal& terminal, const TextScreen& model,
                              const TerminalCapabilities& caps, int limit = 5);
