// The art files of the tests, byte by byte.
#include "tests/art/ArtFiles.h"

namespace artfiles {

namespace {
// Builds small art files in memory as byte strings for tests to load. Shared helpers make the
// common parts, such as 16-bit numbers low byte first, padded text and glyph-attribute pairs, and
// each format's function joins them in the order of its layout. Palette and font values follow
// from their index, so a wrong offset shows up as a wrong value. Literals that hold zero bytes are
// given an explicit length, because a plain one would end at the first zero.
std::string word(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
// Pads first and cuts second, so the result is exactly `size` bytes even for longer text.
std::string padded(const std::string& text, std::size_t size) { return (text + std::string(size, ' ')).substr(0, size); }
}  // namespace

// The record is 128 bytes for any arguments (7+35+20+20+8+4+2+8+2+22), as readers look for it that
// far from the end.
std::string sauce(std::uint8_t dataType, std::uint8_t fileType, std::uint16_t width, std::uint8_t flags,
                  const std::string& fontName, int comments) {
    std::string r = "SAUCE00" + padded("Title", 35) + padded("Author", 20) + padded("Group", 20) + "20240102";
    r += std::string("\x10\x00\x00\x00", 4);
    r += static_cast<char>(dataType);
    r += static_cast<char>(fileType);
    r += word(width) + word(2) + word(0) + word(0);
    r += static_cast<char>(comments);
    r += static_cast<char>(flags);
    r += (fontName + std::string(22, '\0')).substr(0, 22);
    std::string block;
    if (comments > 0) {
        block = "COMNT";
        for (int i = 0; i < comments; ++i) block += padded("comment " + std::to_string(i + 1), 64);
    }
    return "\x1a" + block + r;
}

std::string palette() {
    std::string p;
    for (int i = 0; i < 16; ++i) p += static_cast<char>(i), p += static_cast<char>(2 * i), p += static_cast<char>(63 - i);
    return p;
}

std::string font(int height, int glyphs) {
    std::string f;
    for (int g = 0; g < glyphs; ++g) f += std::string(static_cast<std::size_t>(height), static_cast<char>(g & 0xFF));
    return f;
}

namespace {
std::string pairs(const std::string& glyphs, int firstAttr) {
    std::string out;
    for (std::size_t i = 0; i < glyphs.size(); ++i) out += glyphs[i], out += static_cast<char>(firstAttr + 0x11 * static_cast<int>(i));
    return out;
}
}  // namespace

// Width 0 with file type 2 means 4 columns: binary text keeps half its width in the file type.
std::string bin() { return pairs("abcdefgh", 0x0E) + sauce(5, 2, 0, 1); }

std::string adf() {
    std::string ega(192, '\0');
    // The 16 colours sit at 0-5, 20, 7 and 56-63 of the 64.
    const int at[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    std::string p = palette();
    // Palette entry 6, for example, lands on slot 20, bytes 60 to 62.
    for (int i = 0; i < 16; ++i) ega.replace(static_cast<std::size_t>(3 * at[i]), 3, p.substr(static_cast<std::size_t>(3 * i), 3));
    std::string row = pairs("ab", 0x9F) + std::string(78 * 2, '\0');
    return "\x01" + ega + font(16, 256) + row + row;
}

std::string idf() {
    // The corners count from 0 and are inclusive, so columns 0 to 2 make a width of 3.
    std::string header = "\x04" "1.4" + word(0) + word(0) + word(2) + word(1);
    std::string data = pairs("ab", 0x1F) + std::string("\x01\x00\x05\x00x\x4e", 6);
    return header + data + font(16, 256) + palette();
}

std::string tnd() {
    std::string out = "\x18TUNDRA24";
    out += "a";
    out += std::string("\x02" "b" "\x00\x10\x20\x30", 6);                       // foreground 102030
    out += std::string("\x04" "c" "\x00\xF0\xE0\xD0", 6);                       // background F0E0D0
    out += std::string("\x01\x00\x00\x00\x01\x00\x00\x00\x02", 9);             // row 2, column 3
    out += std::string("\x06" "d" "\x00\x01\x02\x03\x00\x04\x05\x06", 10);      // both
    return out;
}

std::string xbin(bool compressed, bool withPalette, bool withFont, bool manyGlyphs) {
    int flags = (withPalette ? 1 : 0) | (withFont ? 2 : 0) | (compressed ? 4 : 0) | 8 | (manyGlyphs ? 16 : 0);
    std::string out = "XBIN\x1a" + word(5) + word(2) + static_cast<char>(8) + static_cast<char>(flags);
    if (withPalette) out += palette();
    if (withFont) out += font(8, manyGlyphs ? 512 : 256);
    if (!compressed) return out + pairs("abcde", 0x0E) + pairs("fghij", 0x9F);
    // Row 1: a pair repeated 3 times, then 2 pairs as they are; row 2: a
    // glyph with 5 attributes... then one attribute with its glyphs.
    out += std::string("\xC2" "z\x1e", 3) + std::string("\x01" "a\x0e" "b\x2e", 5);
    // The top two bits of a count byte pick the coding and the low six hold the count less one:
    // 0x42 is one glyph with 3 attributes, 0x81 one attribute with 2 glyphs. Together they fill
    // the row's 5 cells.
    out += std::string("\x42" "y\x01\x02\x03", 5) + std::string("\x81\x4f" "pq", 4);
    return out;
}

}  // namespace artfiles
