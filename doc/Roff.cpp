// Escaping for roff text lines.
#include "doc/Roff.h"

std::string roffEscapeInline(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

std::string roffEscape(std::string_view text) {
    std::string out = roffEscapeInline(text);
    // A '.' or '\'' at the start of a line would be read as a request.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

std::string asSentence(std::string_view phrase) {
    std::string out(phrase);
    if (out.empty()) return out;
    if (out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    if (out.back() != '.') out += '.';
    return out;
}
