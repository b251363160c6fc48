// The binary art formats. Offsets count from the first byte of the file;
// numbers are little-endian except TundraDraw's, which are big-endian.
//   BIN   character and attribute pairs, width from SAUCE, else 160
//   ADF   a version byte, a 64-colour palette (192 bytes of 6-bit channels),
//         a 256 x 16 font (4096 bytes), then BIN data 80 columns wide
//   IDF   a 12-byte header ("\x04" "1.4", then x1, y1, x2, y2, 16-bit),
//         run-length coded pairs, a 256 x 16 font and a 16-colour palette
//   TND   "\x18" "TUNDRA24", then glyphs and commands: 1 moves to a row and
//         column (32-bit each), 2, 4 and 6 set the foreground, background
//         or both to 24-bit colours before a glyph
//   XBin  in Xbin.cpp
// Every grid has room for at most maxArtCells cells; what lies beyond is
// dropped.
#include "art/BinaryFormats.h"

#include <algorithm>

#include "art/ArtLoader.h"

namespace art {

namespace {
unsigned byteAt(std::string_view data, std::size_t at) { return static_cast<unsigned char>(data[at]); }

void require(bool ok, const char* reason) {
    if (!ok) throw ArtError{reason};
}

// Grows the image to hold row `row`; false when that is past the limit.
bool reach(ArtImage& image, int row) {
    if (static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) > maxArtCells) return false;
    if (row > image.height) image.resize(row);
    return true;
}

void pairs(std::string_view data, ArtImage& image) {
    std::size_t count = std::min(data.size() / 2, maxArtCells);
    int rows = static_cast<int>((count + static_cast<std::size_t>(image.width) - 1) / static_cast<std::size_t>(image.width));
    image.resize(rows);
    for (std::size_t i = 0; i < count; ++i) image.cells[i] = ArtCell{static_cast<std::uint8_t>(data[2 * i]), static_cast<std::uint8_t>(data[2 * i + 1]), {}};
}

// The EGA palette's 64 entries hold the 16 colours at these places.
constexpr int adfColours[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
}  // namespace

void readPalette(std::string_view sixBit, ArtImage& image) {
    for (std::size_t i = 0; i < 16; ++i) {
        auto channel = [&](std::size_t k) {
            unsigned v = byteAt(sixBit, 3 * i + k) & 63;
            return static_cast<std::uint8_t>(v << 2 | v >> 4);
        };
        image.palette[i] = Rgb{channel(0), channel(1), channel(2)};
    }
}

ArtFont readFont(std::string_view rows, int height, int glyphs) {
    ArtFont font{height, glyphs, {}};
    font.rows.assign(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(height * glyphs));
    return font;
}

void readBin(std::string_view data, ArtImage& image) { pairs(data, image); }

void readAdf(std::string_view data, ArtImage& image) {
    constexpr std::size_t paletteAt = 1, fontAt = paletteAt + 192, dataAt = fontAt + 4096;
    require(data.size() >= dataAt, "too short for an ADF header (palette and font)");
    std::string palette;
    for (int index : adfColours) palette += data.substr(paletteAt + 3 * static_cast<std::size_t>(index), 3);
    readPalette(palette, image);
    image.font = readFont(data.substr(fontAt, 4096), 16, 256);
    image.width = 80;
    image.iceColours = true;
    pairs(data.substr(dataAt), image);
}

void readIdf(std::string_view data, ArtImage& image) {
    constexpr std::size_t headerSize = 12, tail = 4096 + 48;
    require(data.size() >= headerSize + tail, "too short for an IDF header, font and palette");
    int x2 = static_cast<int>(byteAt(data, 8) | byteAt(data, 9) << 8);
    require(x2 < maxArtWidth, "wider than 1024 columns");
    image.width = x2 + 1;
    image.iceColours = true;
    std::string_view body = data.substr(headerSize, data.size() - headerSize - tail);
    image.font = readFont(data.substr(data.size() - tail, 4096), 16, 256);
    readPalette(data.substr(data.size() - 48), image);
    std::size_t cell = 0, limit = maxArtCells;
    auto put = [&](std::uint8_t ch, std::uint8_t attr) {
        if (cell >= limit) return;
        int row = static_cast<int>(cell / static_cast<std::size_t>(image.width)) + 1;
        if (!reach(image, row)) return;
        image.cells[cell++] = ArtCell{ch, attr, {}};
    };
    for (std::size_t i = 0; i + 1 < body.size();) {
        // 01 00 and a 16-bit count: the pair after it that many times.
        if (byteAt(body, i) == 1 && byteAt(body, i + 1) == 0 && i + 5 < body.size()) {
            std::size_t count = byteAt(body, i + 2) | byteAt(body, i + 3) << 8;
            for (std::size_t k = 0; k < count && cell < limit; ++k) put(static_cast<std::uint8_t>(body[i + 4]), static_cast<std::uint8_t>(body[i + 5]));
            i += 6;
        } else {
            put(static_cast<std::uint8_t>(body[i]), static_cast<std::uint8_t>(body[i + 1]));
            i += 2;
        }
    }
}

void readTnd(std::string_view data, ArtImage& image) {
    constexpr std::size_t headerSize = 9;
    require(data.size() >= headerSize && data.substr(1, 8) == "TUNDRA24", "no TundraDraw header");
    auto big = [&](std::size_t at) {
        return byteAt(data, at) << 24 | byteAt(data, at + 1) << 16 | byteAt(data, at + 2) << 8 | byteAt(data, at + 3);
    };
    // Black on black until the file sets a colour, as ansilove draws it.
    std::uint32_t foreground = packRgb(image.palette[0]), background = packRgb(image.palette[0]);
    int row = 1, column = 1;
    for (std::size_t i = headerSize; i < data.size(); ++i) {
        if (column > image.width) ++row, column = 1;
        unsigned code = byteAt(data, i);
        if (code == 1) {
            if (i + 8 >= data.size()) break;
            row = static_cast<int>(std::min(big(i + 1), 1u << 20)) + 1;
            column = static_cast<int>(std::min(big(i + 5), 1u << 20)) + 1;
            i += 8;
            continue;
        }
        if (code == 2 || code == 4 || code == 6) {
            std::size_t length = code == 6 ? 9 : 5;
            if (i + length >= data.size()) break;
            if (code != 4) foreground = 0x01000000u | (big(i + 2) & 0xFFFFFF);
            if (code != 2) background = 0x01000000u | (big(i + (code == 6 ? 6 : 2)) & 0xFFFFFF);
            code = byteAt(data, i + 1);
            i += length;
        }
        if (column <= image.width && reach(image, row)) {
            Rgb f = unpackRgb(foreground), b = unpackRgb(background);
            auto attr = static_cast<std::uint8_t>(nearestVga(f) | nearestVga(b, 8) << 4);
            image.at(row, column) = ArtCell{static_cast<std::uint16_t>(code), attr, {foreground, background}};
        }
        ++column;
    }
}

}  // namespace art
