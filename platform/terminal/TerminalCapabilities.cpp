// Terminal capabilities: the terminal database's entry where there is one,
// the table of TERM names where there is none. What is written stays plain
// ECMA-48 either way; the database only says which of it the terminal takes.
#include "platform/terminal/TerminalCapabilities.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace {

struct TermRule {
    std::string_view prefix;
    ColourDepth colours;
    bool erasesWithColour;
};

// First matching prefix of TERM wins.
constexpr std::array<TermRule, 13> termRules = {{
    {"dumb", ColourDepth::none, false},         // no cursor control worth the name
    {"linux", ColourDepth::eight, true},        // the Linux console
    {"ansi", ColourDepth::eight, true},         // generic ANSI
    {"cygwin", ColourDepth::eight, true},       //
    {"xterm", ColourDepth::sixteen, true},      // xterm and its many imitators
    {"rxvt", ColourDepth::sixteen, true},       //
    {"vte", ColourDepth::sixteen, true},        //
    {"screen", ColourDepth::sixteen, false},    // GNU screen erases with the default colour
    {"tmux", ColourDepth::sixteen, false},      //
    {"alacritty", ColourDepth::sixteen, true},  //
    {"kitty", ColourDepth::sixteen, true},      //
    {"foot", ColourDepth::sixteen, true},       //
    {"putty", ColourDepth::sixteen, true},      //
}};

}  // namespace

TerminalCapabilities capabilitiesFor(const char* term, const char* colorTerm, const char* noColor) {
    TerminalCapabilities caps;
    std::string_view t = term ? term : "";
    caps.linuxConsole = t == "linux";
    caps.colours = ColourDepth::none;
    caps.erasesWithColour = false;
    bool matched = false;
    for (const TermRule& rule : termRules) {
        if (t.substr(0, rule.prefix.size()) == rule.prefix) {
            caps.colours = rule.colours;
            caps.erasesWithColour = rule.erasesWithColour;
            matched = true;
            break;
        }
    }
    if (!matched && (t.find("256color") != t.npos || t.find("-color") != t.npos ||
                     (colorTerm && *colorTerm))) {
        caps.colours = ColourDepth::sixteen;
    }
    if (t.find("-bce") != t.npos) caps.erasesWithColour = true;
    if (t == "dumb") {
        caps.colours = ColourDepth::none;
        caps.movesCursor = false;
    }
    if (noColor && *noColor) caps.colours = ColourDepth::none;
    std::string_view direct = colorTerm ? colorTerm : "";
    caps.directColour = caps.colours != ColourDepth::none && (direct == "truecolor" || direct == "24bit");
    caps.indexedColour = caps.colours != ColourDepth::none && (caps.directColour || t.find("256color") != t.npos);
    return caps;
}

TerminalCapabilities capabilitiesFor(const char* term, const char* colorTerm, const char* noColor,
                                     const std::optional<TerminfoEntry>& entry) {
    TerminalCapabilities caps = capabilitiesFor(term, colorTerm, noColor);
    if (!entry) return caps;
    // Many entries of terminals that take the bright colours 90-97 say 8
    // colours (xterm, screen); the table knows those families.
    bool tableSaysSixteen = capabilitiesFor(term, nullptr, nullptr).colours == ColourDepth::sixteen;
    caps.colours = entry->colours >= 16                   ? ColourDepth::sixteen
                   : entry->colours >= 8 && tableSaysSixteen ? ColourDepth::sixteen
                   : entry->colours >= 8                  ? ColourDepth::eight
                                                          : ColourDepth::none;
    if (noColor && *noColor) caps.colours = ColourDepth::none;
    caps.directColour = caps.colours != ColourDepth::none && (caps.directColour || entry->directColour);
    caps.indexedColour = caps.colours != ColourDepth::none && (caps.directColour || entry->colours >= 256);
    caps.erasesWithColour = entry->backColourErase;
    caps.movesCursor = entry->movesCursor;
    caps.scrollRegion = entry->scrollRegion;
    caps.blinks = entry->blinks;
    caps.lineFeedScrolls = entry->lineFeedScrolls;
    return caps;
}

TerminalCapabilities capabilitiesFromEnvironment() {
    const char* term = std::getenv("TERM");
    return capabilitiesFor(term, std::getenv("COLORTERM"), std::getenv("NO_COLOR"), lookUpTerminfo(term));
}
