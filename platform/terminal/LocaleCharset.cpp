// The codeset of a locale name LANGUAGE_TERRITORY.CODESET@MODIFIER.
#include "platform/terminal/LocaleCharset.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {
// The names the C libraries and the DOS code-page tables use for it.
constexpr std::array<std::string_view, 4> cp437Names = {"cp437", "ibm437", "437", "ibmpc"};
}  // namespace

bool cp437Locale(const char* lcAll, const char* lcCtype, const char* lang) {
    const char* chosen = nullptr;
    for (const char* value : {lcAll, lcCtype, lang}) {
        if (value && *value) {
            chosen = value;
            break;
        }
    }
    if (!chosen) return false;
    std::string_view name = chosen;
    std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return false;
    std::string_view written = name.substr(dot + 1);
    written = written.substr(0, written.find('@'));
    // Compared as the C library does: case and punctuation left out.
    std::string codeset;
    for (char c : written) {
        if (c == '-' || c == '_') continue;
        codeset += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    for (std::string_view known : cp437Names)
        if (codeset == known) return true;
    return false;
}

bool cp437LocaleFromEnvironment() {
    return cp437Locale(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}
