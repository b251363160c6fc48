// Upper-casing as DOS and the keyboard checks do it: only the letters a to z
// change; every other byte, CP437 letters included, stays as it is.
#pragma once

#include <string>
#include <string_view>

constexpr char upperCaseLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string upperCaseLetters(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = upperCaseLetter(c);
    return result;
}
