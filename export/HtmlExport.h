// A page as one self-contained HTML file: the 80-column grid in the 16 VGA
// colours with blinking cells, one row a block exactly one cell (16 px)
// high, in the PC VGA font where the reader has it. Nothing outside the file
// is requested, every character of text is escaped, and the document's
// Content-Security-Policy allows no script.
#pragma once

#include <string>
#include <string_view>

#include "export/Page.h"

// `title` names the page (the display file and the page number); it is
// escaped like the rest.
std::string exportHtml(const Page& page, std::string_view title);

// The pieces of the page, for documents that hold several screens: the
// style sheet of the grid's classes, and the grid of one screen (a block
// of class "s", one div a row).
std::string htmlScreenStyle();
std::string htmlScreen(const Page& page);

// Text made safe for HTML content and attribute values.
std::string escapeHtml(std::string_view utf8);
