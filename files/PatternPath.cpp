// The directory part of a file pattern.
#include "files/PatternPath.h"

std::string directoryPrefix(std::string_view filePattern) {
    std::size_t last = filePattern.rfind('\\');
    return last == std::string_view::npos ? std::string{} : std::string(filePattern.substr(0, last + 1));
}
