// The sample screen and the image reading of the export tests.
#include "tests/export/ExportSamples.h"

#include "platform/terminal/TerminalCapabilities.h"
#include "screen/Cp437.h"
#include "tests/terminal/ScreenCompare.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

// Each group of rows holds something an export can get wrong: markup characters, the colours,
// blink, the glyph ranges, and blanks at the end of a row with and without a background. The
// judges compare cell by cell, so a change here reaches all of them.
TextScreen sampleScreen() {
    TextScreen s(25);
    auto at = [&s](int row, int column, int fg, int bg, const std::string& text) {
        s.moveTo(row, column);
        s.setColour(fg, bg);
        s.write(text);
    };
    at(1, 1, 15, 1, "Title <script>alert(1)</script> &amp; \"quoted\" 'single'");
    for (int f = 0; f < 16; ++f) at(2, 1 + f * 3, f, 0, std::string("F") + "0123456789ABCDEF"[f]);
    for (int b = 0; b < 8; ++b) at(3, 1 + b * 4, 15, b, std::string(" B") + static_cast<char>('0' + b) + " ");
    // Adding 16 to a foreground asks for blink, so 14 + 16 is colour 14 blinking.
    at(4, 1, 14 + 16, 1, "BLINK");
    at(4, 7, 7 + 16, 0, "slow");
    at(4, 12, 31, 4, "    ");  // blinking blanks show their background only
    at(5, 1, 9, 0, "\xC9\xCD\xCD\xCB\xCD\xBB \xDA\xC4\xC2\xC4\xBF \xB3\xBA\xC5\xCE \xDB\xDC\xDD\xDE\xDF \xB0\xB1\xB2");
    std::string high;
    for (int b = 0x80; b < 0xB0; ++b) high += static_cast<char>(b);
    at(6, 1, 11, 0, high);
    // Stops before 0xFF, which is a blank in CP437 and belongs to the blank tail on row 12.
    std::string greek;
    for (int b = 0xE0; b < 0xFF; ++b) greek += static_cast<char>(b);
    at(7, 1, 10, 0, greek);
    std::string symbols;
    for (int b = 0x01; b < 0x20; ++b) symbols += static_cast<char>(b);
    at(8, 1, 13, 0, symbols + "\x7F");
    at(10, 1, 7, 0, "red tail:");
    // 21 blanks from column 60 end exactly at column 80. Their red background shows, so an export
    // must not trim them as it may trim blanks on black.
    at(10, 60, 7, 4, std::string(21, ' '));
    // The zero is added as a char because inside a literal it would end the string.
    at(12, 1, 7, 0, std::string("blank tail") + '\xFF' + '\0' + "   ");
    at(14, 10, 12, 6, "middle of the row");
    at(24, 1, 0, 7, std::string(80, '='));
    // Exactly 80 characters, so it fills the last cell of the screen without scrolling. The less
    // test waits for the same text, so both must change together.
    at(25, 1, 0, 7, " [C]ontinue   [S]top   [N]onstop   [P]revious page  [1-9] = Speed   [Q] = Quit  ");
    return s;
}

Page samplePage() { return pageOf(sampleScreen(), true); }

const PcFont& testFont() {
    // Loaded at the first call and then shared by the tests of the process.
    static const PcFont font = PcFont::load(defaultPcFontPath);
    return font;
}

// The order of a directory iterator is unspecified, so the names are sorted by byte value:
// capitals come before small letters and "-" before ".". Hidden files and subdirectories are
// listed too.
std::vector<std::string> entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened gives an empty string, which then shows up as a difference in the
// caller's comparison.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or
        // four bytes. E2 96 88 starts as 2, becomes 0x96 and then 0x2588. The input is taken to be
        // well formed; a sequence cut off at the end yields what it has.
        char32_t cp = n == 1 ? b : b & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += cp;
        i += n;
    }
    return out;
}

namespace {

struct Reader {
    const std::string& bytes;
    // Reading starts after the 8 signature bytes, which decodePng has checked; png_set_sig_bytes
    // tells libpng the same, and the two numbers must agree.
    std::size_t at = 8;
};

void readBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    // png_error does not return: it jumps back to the setjmp in decodeInto, so the copy below
    // never runs past the end.
    if (reader->at + length > reader->bytes.size()) png_error(png, "truncated");
    std::memcpy(data, reader->bytes.data() + reader->at, length);
    reader->at += length;
}

// Plain data only between setjmp and a possible longjmp.
bool decodeInto(Reader& reader, int& width, int& height, std::vector<png_byte>& rgb) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, readBytes);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    // These four settings bring palette, grey, 16-bit and alpha images to three bytes a pixel, the
    // size the buffer is given below. They must come before png_read_update_info, which puts them
    // into effect for the rows.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) png_read_row(png, rgb.data() + static_cast<std::size_t>(y) * width * 3, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

RgbImage decodePng(const std::string& bytes) {
    RgbImage image;
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
        ADD_FAILURE() << "not a PNG (" << bytes.size() << " bytes)";
        return image;
    }
    Reader reader{bytes};
    std::vector<png_byte> rgb;
    if (!decodeInto(reader, image.width, image.height, rgb)) {
        ADD_FAILURE() << "the PNG does not decode";
        // A fresh image, because width and height may already be set when a later row fails.
        return {};
    }
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) image.pixels.push_back(Rgb{rgb[i], rgb[i + 1], rgb[i + 2]});
    return image;
}

CellLook cellLook(const RgbImage& image, int row, int column, int cellWidth, int cellHeight) {
    CellLook look;
    int x0 = (column - 1) * cellWidth, y0 = (row - 1) * cellHeight;
    if (x0 + cellWidth > image.width || y0 + cellHeight > image.height) return look;
    std::map<std::uint32_t, int> counts;
    auto key = [](Rgb c) { return static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b); };
    for (int y = 0; y < cellHeight; ++y)
        for (int x = 0; x < cellWidth; ++x) ++counts[key(image.at(x0 + x, y0 + y))];
    std::uint32_t most = 0;
    int mostCount = -1;
    for (auto [colour, count] : counts) {
        // The most frequent colour counts as the background. The map runs in ascending order and
        // the comparison is strict, so in a tie, such as 64 of 128 pixels each, the lower value
        // wins. Two images of the same cell thus settle a tie alike.
        if (count > mostCount) most = colour, mostCount = count;
    }
    look.background = Rgb{static_cast<std::uint8_t>(most >> 16), static_cast<std::uint8_t>(most >> 8),
                          static_cast<std::uint8_t>(most)};
    for (int y = 0; y < cellHeight; ++y)
        for (int x = 0; x < cellWidth; ++x) look.ink.push_back(key(image.at(x0 + x, y0 + y)) != most);
    return look;
}

// The ANSI export leaves trailing blanks on black to the terminal's defaults.
std::string terminalDifferences(const VirtualTerminal& vt, const Page& page) {
    std::string report;
    for (int r = 1; r <= static_cast<int>(page.rows.size()); ++r) {
        for (int c = 1; c <= 80; ++c) {
            const Cell& want = page.rows[r - 1].cells[c - 1];
            ScreenCell got = vt.cellAt(r, c);
            if (got.fg < 0) got.fg = 7;
            if (got.bg < 0) got.bg = 0;
            std::uint8_t attr = pcAttributeOf(got, ColourDepth::eight).value_or(0xFF);
            // A blank's foreground cannot be seen, so for blanks the background alone is compared,
            // and a space and a no-break space count as equal. Other cells must match in glyph and
            // in the full attribute.
            bool same = cp437IsBlank(want.ch)
                            ? (got.glyph == U' ' || got.glyph == U'\u00A0') &&
                                  attributeBackground(attr) == attributeBackground(want.attr)
                            : got.glyph == cp437CodePoint(want.ch) && attr == want.attr;
            if (!same) report += "row " + std::to_string(r) + " column " + std::to_string(c) + "\n";
        }
    }
    return report.substr(0, 400);
}

// Returns the first executable match in the order of PATH, as a shell would, and nothing when
// there is none, so that a test can skip itself.
std::optional<std::string> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// Unlike run() in the command tests, this leaves the output where the test's own output goes. A
// command ended by a signal, or one that could not be started at all, gives -1.
int runCommand(const std::string& commandLine) {
    int status = std::system(commandLine.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
