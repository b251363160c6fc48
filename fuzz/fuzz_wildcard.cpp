// Fuzzes the DOS wildcard matching with (pattern, name) pairs: the input is
// the pattern, a NUL byte, then the name. Besides not crashing, the matching
// must keep the properties every caller relies on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzHost.h"
#include "files/DosWildcard.h"

using fuzzing::require;

namespace {

bool hasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

std::ptrdiff_t dots(std::string_view text) { return std::count(text.begin(), text.end(), '.'); }

// A name and the same name with one trailing "." name the same DOS entry
// ("A." is "A"); "." and ".." are names of their own.
std::string_view withoutTrailingDot(std::string_view text) {
    if (text == "." || text == "..") return text;
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    return text;
}

void checkPair(std::string_view pattern, std::string_view name) {
    bool matches = dosNameMatches(pattern, name);
    std::string upperPattern = dosUpperCase(pattern);
    std::string upperName = dosUpperCase(name);

    require(upperPattern.size() == pattern.size() && upperName.size() == name.size());
    require(dosNameMatches(upperPattern, name) == matches);
    require(dosNameMatches(pattern, upperName) == matches);
    if (pattern.empty() || name.empty()) require(!matches);
    if (name.empty()) return;

    require(dosNameMatches("*.*", name));
    require(dosNameMatches(upperName, name));
    if (name.find('.') == std::string_view::npos) require(dosNameMatches("*", name));

    // Without wildcards only the name itself matches, up to case (for names
    // of DOS's shape, with at most one ".").
    if (!hasWildcard(pattern) && !pattern.empty() && dots(pattern) <= 1 && dots(name) <= 1)
        require(matches == (withoutTrailingDot(upperPattern) == withoutTrailingDot(upperName)));

    // "?" stands for any one character of the name (tried on the first
    // characters only, so that long inputs stay fast).
    for (std::size_t at = 0; at < upperName.size() && at < 32; ++at) {
        if (upperName[at] == '.') continue;
        std::string single = upperName;
        single[at] = '?';
        require(dosNameMatches(single, name));
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t split = input.find('\0');
    if (split == std::string_view::npos) {
        checkPair(input, input);
        return 0;
    }
    checkPair(input.substr(0, split), input.substr(split + 1));
    return 0;
}
