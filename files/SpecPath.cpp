// The directory part of a file specification.
#include "files/SpecPath.h"

std::string directoryPrefix(std::string_view fileSpec) {
    std::size_t last = fileSpec.rfind('\\');
    return last == std::string_view::npos ? std::string{} : std::string(fileSpec.substr(0, last + 1));
}
