// The fetch rule of a stored line.
#include "displayfile/FetchRule.h"

std::size_t fetchedForm(std::string_view stored, std::string& fetched) {
    // npos + 1 is 0: a line of blanks only keeps none of them.
    std::size_t shown = stored.find_last_not_of(' ') + 1;
    fetched.clear();
    fetched.reserve(shown + 1);
    fetched.append(stored.substr(0, shown)).push_back(' ');
    return shown;
}
