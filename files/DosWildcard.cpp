// DOS wildcard matching: one part (name or extension) at a time, position by
// position, as DOS compares its blank-padded 8 + 3 name fields.
#include "files/DosWildcard.h"

#include "platform/host/LetterCase.h"

namespace {
struct NameParts {
    std::string_view name;
    std::string_view extension;
};

NameParts splitName(std::string_view text) {
    if (text == "." || text == "..") return {text, {}};
    std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos) return {text, {}};
    return {text.substr(0, dot), text.substr(dot + 1)};
}

bool partMatches(std::string_view pattern, std::string_view part) {
    std::size_t i = 0;
    for (; i < pattern.size(); ++i) {
        char p = pattern[i];
        if (p == '*') return true;
        if (p == '?') continue;  // one character, or the blank padding past the end
        if (i >= part.size() || upperCaseLetter(p) != upperCaseLetter(part[i])) return false;
    }
    // Blanks at the end of a host name's part read as DOS's own padding.
    return part.find_first_not_of(' ', i) == std::string_view::npos;
}
}  // namespace

std::string dosUpperCase(std::string_view text) { return upperCaseLetters(text); }

bool dosNameMatches(std::string_view pattern, std::string_view name) {
    if (pattern.empty() || name.empty()) return false;
    NameParts p = splitName(pattern);
    NameParts n = splitName(name);
    return partMatches(p.name, n.name) && partMatches(p.extension, n.extension);
}
