// A page as plain UTF-8 text: one line a row, "\n" after each, trailing
// blank cells cut, no colours.
#pragma once

#include <string>

#include "export/Page.h"

std::string exportText(const Page& page);
