// A page as ANSI text: SGR colour sequences, glyphs (UTF-8, or CP437 bytes
// for a terminal that shows them) and CR LF only (no cursor movement, no
// other control bytes), so that it survives cat, less -R and converters.
// Colours use the eight-colour form that every reader knows: bright
// foregrounds as bold (1), blink as 5; only a bright background (iCE
// colours) takes the sixteen-colour form (100-107). A row's trailing blank
// cells on black are cut, every row ends in the reset (0) when it set a
// colour, and no row is wider than 80 columns. Asked for 24-bit colour, a
// page with exact colours has every colour written as RGB (38;2 and 48;2):
// a cell's exact colours where it has them, else the VGA's shades of its
// own; a page without any is written as it is without the option.
#pragma once

#include <string>

#include "export/GlyphEncoding.h"
#include "export/Page.h"

std::string exportAnsi(const Page& page, GlyphEncoding glyphs = GlyphEncoding::utf8, bool trueColour = false);

// The SGR sequence that selects these colours from the reset state.
std::string ansiColours(const ShownColours& shown);
