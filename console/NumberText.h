// Numbers as the program shows them: a blank before a number that is not
// negative, "-" before one that is.
#pragma once

#include <string>

inline std::string numberText(long value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}
