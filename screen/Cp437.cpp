// The CP437 glyph table, 16 bytes a row, and its UTF-8 and reverse lookups.
#include "screen/Cp437.h"

#include <array>
#include <string>

namespace {

constexpr std::array<char32_t, 256> glyphs = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',  // 0x00-0x0F
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',  // 0x10-0x1F
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/', // 0x20-0x2F
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',  // 0x30-0x3F
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',  // 0x40-0x4F
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_', // 0x50-0x5F
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',  // 0x60-0x6F
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',  // 0x70-0x7F
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',  // 0x80-0x8F
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',  // 0x90-0x9F
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',  // 0xA0-0xAF
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',  // 0xB0-0xBF
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',  // 0xC0-0xCF
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',  // 0xD0-0xDF
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',  // 0xE0-0xEF
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0', // 0xF0-0xFF
};

// Stand-ins for the glyphs of the control bytes, 0x00-0x1F.
constexpr std::array<std::uint8_t, 32> controlStandIns = {
    ' ',  'O',  'O',  'v',  0xFE, '*',  '*',  0xF9, 0xDB, 'o',  0xDB, 'm',  'f',  'd',  'd',  '*',  // ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    '>',  '<',  '|',  '!',  'P',  'S',  0xDC, '|',  '^',  'v',  '>',  '<',  0xC0, '-',  '^',  'v',  // ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
};

// Encodes all 256 glyphs up front, so drawing a cell costs an index and no encoding.
struct Utf8Table {
    std::array<std::string, 256> text;
    Utf8Table() {
        for (int b = 0; b < 256; ++b) appendUtf8(text[b], glyphs[b]);
    }
};

// Built on the first call and kept until the program ends, which is what keeps the views handed
// out by cp437Glyph valid.
const Utf8Table& utf8Table() {
    static const Utf8Table table;
    return table;
}

}  // namespace

char32_t cp437CodePoint(std::uint8_t byte) { return glyphs[byte]; }

std::string_view cp437Glyph(std::uint8_t byte) { return utf8Table().text[byte]; }

std::uint8_t cp437TerminalByte(std::uint8_t byte) {
    if (byte < 0x20) return controlStandIns[byte];
    if (byte == 0x7F) return '^';  // the house ⌂
    return byte;
}

// The ASCII case comes first, so a space gives 0x20 and not 0x00, whose glyph is a space too.
std::optional<std::uint8_t> cp437FromCodePoint(char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<std::uint8_t>(codePoint);
    for (int b = 0x80; b < 256; ++b) {
        if (glyphs[b] == codePoint) return static_cast<std::uint8_t>(b);
    }
    // Starts at 0x01 because the glyph of 0x00 is a space, already answered above.
    for (int b = 0x01; b < 0x20; ++b) {
        if (glyphs[b] == codePoint) return static_cast<std::uint8_t>(b);
    }
    // Both U+2302 and the code point 0x7F, through the ASCII case, end up as byte 0x7F.
    if (codePoint == glyphs[0x7F]) return std::uint8_t{0x7F};
    return std::nullopt;
}

void appendUtf8(std::string& out, char32_t cp) {
    auto put = [&out](unsigned v) { out.push_back(static_cast<char>(v)); };
    unsigned c = static_cast<unsigned>(cp);
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        // U+00E9 gives 0xC3 0xA9: the top bits 3 go in the lead byte, the low six bits 0x29 in the
        // next.
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+2588, the full block, gives 0xE2 0x96 0x88.
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}
