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

// DOS's own way, for names of its shape: both sides become the 11 bytes of a
// directory entry (name blank-padded to 8, extension to 3, upper case), "*"
// fills the rest of its field with "?", and "?" matches any byte, the
// padding included.
bool fitsDosShape(std::string_view text, bool wildcards) {
    std::size_t dot = text.find('.');
    std::string_view name = text.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    if (name.empty() || name.size() > 8 || extension.size() > 3) return false;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '.') continue;
        if (byte <= ' ' || std::string_view("\"/\\[]:|<>+=;,").find(c) != std::string_view::npos) return false;
        if (!wildcards && (c == '*' || c == '?')) return false;
    }
    return dots(text) <= 1;
}

std::string directoryEntry(std::string_view text) {
    std::string entry(11, ' ');
    std::size_t dot = text.find('.');
    std::string_view parts[2] = {text.substr(0, dot),
                                 dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1)};
    std::size_t fieldStart[2] = {0, 8};
    std::size_t fieldWidth[2] = {8, 3};
    for (int f = 0; f < 2; ++f) {
        for (std::size_t k = 0; k < parts[f].size(); ++k) {
            if (parts[f][k] == '*') {
                for (std::size_t rest = k; rest < fieldWidth[f]; ++rest) entry[fieldStart[f] + rest] = '?';
                break;
            }
            entry[fieldStart[f] + k] = dosUpperCase(parts[f].substr(k, 1))[0];
        }
    }
    return entry;
}

bool dosWouldMatch(std::string_view pattern, std::string_view name) {
    std::string template_ = directoryEntry(pattern);
    std::string entry = directoryEntry(name);
    for (std::size_t k = 0; k < 11; ++k)
        if (template_[k] != '?' && template_[k] != entry[k]) return false;
    return true;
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
    // of DOS's shape, with at most one "."; blanks are left out, since a
    // host name's trailing blanks read as DOS's padding).
    if (!hasWildcard(pattern) && !pattern.empty() && dots(pattern) <= 1 && dots(name) <= 1 &&
        pattern.find(' ') == std::string_view::npos && name.find(' ') == std::string_view::npos)
        require(matches == (withoutTrailingDot(upperPattern) == withoutTrailingDot(upperName)));

    if (fitsDosShape(pattern, true) && fitsDosShape(name, false)) require(matches == dosWouldMatch(pattern, name));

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
