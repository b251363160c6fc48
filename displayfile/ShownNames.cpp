// The names the viewer's file loop skips.
#include "displayfile/ShownNames.h"

bool listedNameShown(std::string_view listed, std::string_view refusedTypes) {
    std::size_t first = listed.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    std::string_view name = listed.substr(first, listed.find_last_not_of(' ') - first + 1);
    if (name.find("CONFIGWC.BBS") != std::string_view::npos) return false;
    std::size_t dot = name.find('.');
    if (dot == 0) return false;
    // A name that ends with its only "." has no type to test.
    std::string_view stem = name;
    if (dot != std::string_view::npos && dot + 1 == name.size()) {
        stem.remove_suffix(1);
        dot = std::string_view::npos;
    }
    return dot == std::string_view::npos || stem.size() <= dot + 1 ||
           refusedTypes.find(stem.substr(dot)) == std::string_view::npos;
}
