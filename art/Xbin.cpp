// Reading and writing XBin. A compressed run is one byte, its top two bits
// the kind (0: pairs as they are, 1: one glyph with its own attributes, 2:
// one attribute with its own glyphs, 3: one pair repeated), its low six the
// length less one, then what the kind needs.
#include "art/Xbin.h"

#include <algorithm>

#include "art/ArtLoader.h"
#include "art/BinaryFormats.h"

namespace art {

namespace {
// Five bytes of signature, two of width, two of height, one of font height and one of flags.
constexpr std::size_t headerSize = 11;
constexpr unsigned paletteFlag = 1, fontFlag = 2, compressFlag = 4, nonBlinkFlag = 8, manyGlyphsFlag = 16;

unsigned byteAt(std::string_view data, std::size_t at) { return static_cast<unsigned char>(data[at]); }

// A cursor over the data. next() does not check bounds, so every call has to be covered by a
// more() for as many bytes.
struct Reader {
    std::string_view data;
    std::size_t at = 0;
    bool more(std::size_t n) const { return at + n <= data.size(); }
    std::uint8_t next() { return static_cast<std::uint8_t>(data[at++]); }
};
}  // namespace

void readXbin(std::string_view data, ArtImage& image) {
    if (data.size() < headerSize || !data.starts_with("XBIN\x1a")) throw ArtError{"too short for an XBin header"};
    int width = static_cast<int>(byteAt(data, 5) | byteAt(data, 6) << 8);
    int height = static_cast<int>(byteAt(data, 7) | byteAt(data, 8) << 8);
    int fontHeight = static_cast<int>(byteAt(data, 9));
    unsigned flags = byteAt(data, 10);
    if (width < 1 || width > maxArtWidth) throw ArtError{"XBin width " + std::to_string(width) + " is not 1 to 1024"};
    // The size is checked before resize allocates anything. At 1024 columns the limit of 5,000,000
    // cells allows 4882 rows. A height of zero passes and gives an image without cells.
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > maxArtCells)
        throw ArtError{"XBin of " + std::to_string(width) + " x " + std::to_string(height) + " cells is too large"};
    image.width = width;
    image.iceColours = (flags & nonBlinkFlag) != 0;
    // This has to be known before the font is read, since it doubles the font's size, and before
    // put chooses glyphs.
    image.manyGlyphs = (flags & manyGlyphsFlag) != 0;
    Reader in{data, headerSize};
    if (flags & paletteFlag) {
        if (!in.more(48)) throw ArtError{"XBin palette cut short"};
        readPalette(data.substr(in.at, 48), image);
        in.at += 48;
    }
    if (flags & fontFlag) {
        int glyphs = image.manyGlyphs ? 512 : 256;
        // The font height counts just when a font follows; without the flag its value is not
        // checked.
        if (fontHeight < 1 || fontHeight > 32) throw ArtError{"XBin font height " + std::to_string(fontHeight) + " is not 1 to 32"};
        std::size_t size = static_cast<std::size_t>(fontHeight) * static_cast<std::size_t>(glyphs);
        if (!in.more(size)) throw ArtError{"XBin font cut short"};
        image.font = readFont(data.substr(in.at, size), fontHeight, glyphs);
        in.at += size;
    }
    // The whole grid exists before any cell is read, so data that ends early leaves the remaining
    // cells as resize made them and is no error.
    image.resize(height);
    std::size_t cells = image.cells.size(), cell = 0;
    auto put = [&](std::uint8_t ch, std::uint8_t attr) {
        if (cell >= cells) return;
        // With 512 glyphs, attribute bit 3 picks the upper half of the font: character 0x41 with
        // attribute 0x0F is glyph 0x141. The attribute itself is stored unchanged.
        auto glyph = static_cast<std::uint16_t>(ch | (image.manyGlyphs && (attr & 8) ? 256 : 0));
        image.cells[cell++] = ArtCell{glyph, attr, {}};
    };
    if (!(flags & compressFlag)) {
        while (cell < cells && in.more(2)) {
            // The character is read into a local first, because C++ does not fix the order in
            // which two next() calls in one argument list would run.
            std::uint8_t ch = in.next();
            put(ch, in.next());
        }
        return;
    }
    while (cell < cells && in.more(1)) {
        std::uint8_t run = in.next();
        // For example 0xC4 is kind 3 with length 5: its low six bits hold 4.
        int kind = run >> 6, length = (run & 63) + 1;
        std::uint8_t ch = 0, attr = 0;
        if (kind == 1 || kind == 3) {
            if (!in.more(1)) break;
            ch = in.next();
        }
        if (kind == 2 || kind == 3) {
            if (!in.more(1)) break;
            attr = in.next();
        }
        for (int k = 0; k < length && cell < cells; ++k) {
            // Bytes still to be read for each cell: both for kind 0, none for kind 3, else the
            // half that is not shared. Checking cell by cell keeps what a truncated run did
            // deliver. Runs may cross row ends here, as cells are filled in one sequence.
            std::size_t need = kind == 0 ? 2 : kind == 3 ? 0 : 1;
            if (!in.more(need)) return;
            std::uint8_t c = kind == 0 || kind == 2 ? in.next() : ch;
            std::uint8_t a = kind == 0 || kind == 1 ? in.next() : attr;
            put(c, a);
        }
    }
}

namespace {
// Runs of one row: pairs repeated, then one glyph or one attribute shared
// by three or more, else pairs as they are up to where such a run begins.
void compressRow(const std::vector<std::uint8_t>& ch, const std::vector<std::uint8_t>& attr, std::string& out) {
    const std::size_t n = ch.size();
    auto same = [&](std::size_t i, bool glyph, bool attribute) {
        // The result is at least 1, for the cell itself, and at most 64, the longest length six
        // bits can hold when stored less one.
        std::size_t k = i + 1;
        while (k < n && k - i < 64 && (!glyph || ch[k] == ch[i]) && (!attribute || attr[k] == attr[i])) ++k;
        return k - i;
    };
    // These thresholds must match the branches below, or a raw run would stop where no shared run
    // is then written. A repeated pair takes 3 bytes against 4 raw, so two are enough. Sharing one
    // half over two cells takes 4 bytes, no better than the pairs themselves, while over three it
    // takes 5 against 6.
    auto runStarts = [&](std::size_t i) { return same(i, true, true) >= 2 || same(i, true, false) >= 3 || same(i, false, true) >= 3; };
    for (std::size_t i = 0; i < n;) {
        if (std::size_t both = same(i, true, true); both >= 2) {
            out += static_cast<char>(0xC0 | (both - 1));
            out += static_cast<char>(ch[i]);
            out += static_cast<char>(attr[i]);
            i += both;
        } else if (std::size_t glyph = same(i, true, false); glyph >= 3) {
            out += static_cast<char>(0x40 | (glyph - 1));
            out += static_cast<char>(ch[i]);
            for (std::size_t k = i; k < i + glyph; ++k) out += static_cast<char>(attr[k]);
            i += glyph;
        } else if (std::size_t attribute = same(i, false, true); attribute >= 3) {
            out += static_cast<char>(0x80 | (attribute - 1));
            out += static_cast<char>(attr[i]);
            for (std::size_t k = i; k < i + attribute; ++k) out += static_cast<char>(ch[k]);
            i += attribute;
        } else {
            // The cell at i has failed all three tests, so it goes into the raw run untested,
            // which also makes sure that the loop advances.
            std::size_t k = i + 1;
            while (k < n && k - i < 64 && !runStarts(k)) ++k;
            // At most 63, so the top two bits stay 0 and mark the run as kind 0.
            out += static_cast<char>(k - i - 1);
            for (std::size_t j = i; j < k; ++j) out += static_cast<char>(ch[j]), out += static_cast<char>(attr[j]);
            i = k;
        }
    }
}
}  // namespace

namespace {
// The SAUCE record after the data and a Ctrl-Z: the art's texts, XBin as
// its data type, the size in cells, iCE colours and letter spacing. Without
// it, data whose bytes 128 from the end spelled "SAUCE00" would be read
// back as a record.
void appendSauce(const ArtImage& image, std::string& out) {
    // Taken before the Ctrl-Z is added, so the size recorded covers the XBin data alone.
    std::size_t dataSize = out.size();
    const ArtInfo info = image.sauce.value_or(ArtInfo{});
    // Pads with blanks or cuts so that each field has its exact width; the fields after it are
    // found by position.
    auto text = [&](const std::string& value, std::size_t size) { out += (value + std::string(size, ' ')).substr(0, size); };
    auto number = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // The count is stored in a single byte further down, so comments past the 255th are left out.
    std::size_t comments = std::min<std::size_t>(info.comments.size(), 255);
    out += '\x1a';
    if (comments > 0) {
        out += "COMNT";
        for (std::size_t i = 0; i < comments; ++i) text(info.comments[i], 64);
    }
    // From here on exactly 128 bytes must be written, since a reader finds the record by its
    // distance from the end. A field added or resized would shift that start.
    out += "SAUCE00";
    text(info.title, 35);
    text(info.author, 20);
    text(info.group, 20);
    text(info.date.size() == 8 ? info.date : std::string(8, ' '), 8);
    number(static_cast<std::uint32_t>(dataSize), 4);
    out += '\x06';  // XBin
    out += '\0';
    number(static_cast<std::uint32_t>(image.width), 2);
    number(static_cast<std::uint32_t>(image.height), 2);
    number(0, 4);
    out += static_cast<char>(comments);
    out += static_cast<char>((image.iceColours ? 1 : 0) | (image.letterSpacing == 9 ? 4 : 0));
    // The font name is filled up with zero bytes, unlike the texts above, which are filled with
    // blanks.
    out += (info.fontName + std::string(22, '\0')).substr(0, 22);
}
}  // namespace

std::string writeXbin(const ArtImage& image, bool compress) {
    bool ownPalette = image.palette != vgaPalette;
    unsigned flags = (ownPalette ? paletteFlag : 0) | (image.font ? fontFlag : 0) | (compress ? compressFlag : 0) |
                     (image.iceColours ? nonBlinkFlag : 0) | (image.manyGlyphs ? manyGlyphsFlag : 0);
    std::string out = "XBIN\x1a";
    auto word = [&](int v) { out += static_cast<char>(v & 0xFF), out += static_cast<char>((v >> 8) & 0xFF); };
    word(image.width);
    word(image.height);
    out += static_cast<char>(image.font ? image.font->height : 16);
    out += static_cast<char>(flags);
    // Eight-bit channels lose their low two bits. readPalette fills them again from the top ones:
    // 170 is written as 42 and read back as 170.
    if (ownPalette)
        for (const Rgb& c : image.palette) out += static_cast<char>(c.r >> 2), out += static_cast<char>(c.g >> 2), out += static_cast<char>(c.b >> 2);
    if (image.font) out.append(image.font->rows.begin(), image.font->rows.end());
    std::vector<std::uint8_t> ch(static_cast<std::size_t>(image.width)), attr(ch.size());
    for (int r = 1; r <= image.height; ++r) {
        for (int c = 1; c <= image.width; ++c) {
            const ArtCell& cell = image.at(r, c);
            // Just the low eight bits are stored. For a 512-glyph font the reader rebuilds the
            // ninth from attribute bit 3, so the two must agree in the image.
            ch[static_cast<std::size_t>(c - 1)] = static_cast<std::uint8_t>(cell.glyph & 0xFF);
            attr[static_cast<std::size_t>(c - 1)] = cell.attr;
        }
        if (compress) {
            // Each row is compressed by itself, so no run written here crosses a row end.
            compressRow(ch, attr, out);
        } else {
            for (std::size_t k = 0; k < ch.size(); ++k) out += static_cast<char>(ch[k]), out += static_cast<char>(attr[k]);
        }
    }
    // This has to come last, as it records the length of everything written so far.
    appendSauce(image, out);
    return out;
}

}  // namespace art
