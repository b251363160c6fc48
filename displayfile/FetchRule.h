// A stored line as the viewer fetches it for the interpreter: its trailing
// blanks replaced by exactly one blank, so an empty or all-blank line comes
// back as one blank. Leading blanks and every other byte stay.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Puts the fetched form of `stored` into `fetched` and gives the length
// before its closing blank: the bytes of the line that are shown.
std::size_t fetchedForm(std::string_view stored, std::string& fetched);
