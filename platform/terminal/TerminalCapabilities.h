// What the terminal can show, as told by its TERM, COLORTERM and NO_COLOR
// settings: how many colours, whether it is the Linux console (whose bell
// pitch can be set) and whether lines it scrolls in take the current
// background colour.
#pragma once

enum class ColourDepth {
    none,     // monochrome: reverse video, bold and blink only
    eight,    // 30-37/40-47, bright foregrounds as bold
    sixteen,  // 30-37/90-97 foregrounds, 40-47 backgrounds
};

struct TerminalCapabilities {
    ColourDepth colours = ColourDepth::sixteen;
    bool linuxConsole = false;
    bool erasesWithColour = true;
};

// Any argument may be null (the variable is not set).
TerminalCapabilities capabilitiesFor(const char* term, const char* colorTerm, const char* noColor);

// From this process's environment.
TerminalCapabilities capabilitiesFromEnvironment();
