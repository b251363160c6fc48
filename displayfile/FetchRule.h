// A stored line as the viewer fetches it for the interpreter: its trailing
// blanks replaced by exactly one blank, so an empty or all-blank line comes
// back as one blank. Leading blanks and every other byte stay.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Puts the fetched form of `stored` into `fetched` and gives the length
// before its closing blank: the bytes of the line that are shown. Inline:
// the viewer calls it for every line it shows.
inline std::size_t fetchedForm(std::string_view stored, std::string& fetched) {
    // npos + 1 is 0: a line of blanks only keeps none of them.
    std::size_t shown = stored.find_last_not_of(' ') + 1;
    fetched.clear();
    fetched.reserve(shown + 1);
    fetched.append(stored.substr(0, shown)).push_back(' ');
    return shown;
}
