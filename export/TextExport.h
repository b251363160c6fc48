// A page as plain text (UTF-8, or CP437 bytes for a terminal that shows
// them): one line a row, "\n" after each, trailing blank cells cut, no
// colours.
#pragma once

#include <string>

#include "export/GlyphEncoding.h"
#include "export/Page.h"

std::string exportText(const Page& page, GlyphEncoding glyphs = GlyphEncoding::utf8);
