// What the terminal can show: how many colours, whether it is the Linux
// console (whose bell pitch can be set), whether lines it scrolls in take
// the current background colour, whether it can move its cursor, set a
// scrolling region, scroll with a line feed and blink. The terminal
// database decides where it has an entry for TERM; a table of TERM names
// (with COLORTERM) stands in where it has none; NO_COLOR turns colours off
// either way.
#pragma once

#include <optional>

#include "platform/terminal/Terminfo.h"

enum class ColourDepth {
    none,     // monochrome: reverse video, bold and blink only
    eight,    // 30-37/40-47, bright foregrounds as bold
    sixteen,  // 30-37/90-97 foregrounds, 40-47 backgrounds
};

struct TerminalCapabilities {
    ColourDepth colours = ColourDepth::sixteen;
    bool linuxConsole = false;
    bool erasesWithColour = true;
    bool movesCursor = true;   // false: a printing or dumb terminal, no screen to draw on
    bool scrollRegion = true;  // can set a scrolling region
    bool blinks = true;        // can show blinking text
    bool lineFeedScrolls = true;  // a line feed on the bottom row scrolls the whole screen
    bool directColour = false; // takes 24-bit colour (COLORTERM truecolor or 24bit, or its entry says so)
    bool indexedColour = false; // takes xterm's 256 colours (a 256color TERM, or its entry has 256)
};

// From the table of TERM names alone. Any argument may be null (the
// variable is not set).
TerminalCapabilities capabilitiesFor(const char* term, const char* colorTerm, const char* noColor);

// From the terminal database's entry for TERM when there is one, else from
// the table.
TerminalCapabilities capabilitiesFor(const char* term, const char* colorTerm, const char* noColor,
                                     const std::optional<TerminfoEntry>& entry);

// From this process's environment and the terminal database.
TerminalCapabilities capabilitiesFromEnvironment();
