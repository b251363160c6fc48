// What the terminal database (terminfo, through ncurses' libtinfo) says of a
// terminal type: the few capabilities the presenter cares about, as plain
// data so that deciding on them needs no database.
#pragma once

#include <optional>

struct TerminfoEntry {
    int colours = 0;               // "colors"; 0 when the entry has none
    bool movesCursor = false;      // "cup", and not a printing terminal ("hc")
    bool scrollRegion = false;     // "csr"
    bool backColourErase = false;  // "bce": erased cells take the background colour
    bool blinks = false;           // "blink"
    bool lineFeedScrolls = false;  // "ind" is a line feed: one on the bottom row scrolls the screen
    bool directColour = false;     // "RGB" or "Tc", or "colors" of 2^24: the entry of a terminal that takes 24-bit colour
};

// The entry of the terminal type, or nothing when the type is empty or the
// database (TERMINFO, ~/.terminfo, the system's) has no entry for it.
std::optional<TerminfoEntry> lookUpTerminfo(const char* term);
