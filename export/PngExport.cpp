// PNG export of a page: a 16-colour palette image, one pixel row at a time,
// written with libpng into memory.
#include "export/PngExport.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "export/VgaPalette.h"

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

// Everything between setjmp and a longjmp out of libpng is plain data, so
// nothing needs unwinding; `rows` are ready before the call.
const char* writeImage(std::string& out, int width, int height, const std::vector<png_byte>& pixels) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return "cannot start the image library";
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return "cannot start the image library";
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "the image library failed";
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = png_color{vgaPalette[i].r, vgaPalette[i].g, vgaPalette[i].b};
    png_set_PLTE(png, info, palette, 16);
    // Palette images of text compress best unfiltered, and the fast level
    // loses little on them.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    std::size_t stride = pixels.size() / static_cast<std::size_t>(height);
    for (int y = 0; y < height; ++y) png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * stride);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return nullptr;
}

}  // namespace

int cellWidth(bool nineDot) { return nineDot ? 9 : glyphWidth; }

void drawPixelRow(const Page& page, const PcFont& font, bool nineDot, int y, std::uint8_t* colours) {
    const Row& row = page.rows[static_cast<std::size_t>(y / glyphHeight)];
    int dotRow = y % glyphHeight;
    for (const Cell& cell : row.cells) {
        ShownColours shown = shownColours(page, cell.attr);
        auto fg = static_cast<std::uint8_t>(shown.foreground);
        auto bg = static_cast<std::uint8_t>(shown.background);
        std::uint8_t dots = font.dots(cell.ch, dotRow);
        for (int x = 0; x < glyphWidth; ++x) *colours++ = (dots & (0x80 >> x)) ? fg : bg;
        if (nineDot) *colours++ = (cell.ch >= 0xC0 && cell.ch <= 0xDF && (dots & 1)) ? fg : bg;
    }
}

namespace {

// An 8-dot pixel row packed straight away, two pixels a byte (the left one
// in the high nibble): each pair of dots picks one of four bytes.
void packEightDotRow(const Page& page, const PcFont& font, int y, png_byte* packed) {
    const Row& row = page.rows[static_cast<std::size_t>(y / glyphHeight)];
    int dotRow = y % glyphHeight;
    for (const Cell& cell : row.cells) {
        ShownColours shown = shownColours(page, cell.attr);
        auto fg = static_cast<png_byte>(shown.foreground);
        auto bg = static_cast<png_byte>(shown.background);
        const png_byte pairs[4] = {static_cast<png_byte>(bg << 4 | bg), static_cast<png_byte>(bg << 4 | fg),
                                   static_cast<png_byte>(fg << 4 | bg), static_cast<png_byte>(fg << 4 | fg)};
        std::uint8_t dots = font.dots(cell.ch, dotRow);
        *packed++ = pairs[dots >> 6];
        *packed++ = pairs[(dots >> 4) & 3];
        *packed++ = pairs[(dots >> 2) & 3];
        *packed++ = pairs[dots & 3];
    }
}

// A nine-dot pixel row: pixel pairs straddle cells, so it is drawn first.
void packNineDotRow(const Page& page, const PcFont& font, int y, std::vector<std::uint8_t>& colours, png_byte* packed) {
    int width = static_cast<int>(colours.size());
    drawPixelRow(page, font, true, y, colours.data());
    for (int x = 0; x < width; ++x) {
        packed[x / 2] = static_cast<png_byte>(packed[x / 2] | (x % 2 ? colours[x] : colours[x] << 4));
    }
}

}  // namespace

std::string exportPng(const Page& page, const PcFont& font, bool nineDot) {
    int width = screenColumns * cellWidth(nineDot);
    int height = static_cast<int>(page.rows.size()) * glyphHeight;
    std::size_t stride = static_cast<std::size_t>((width + 1) / 2);
    std::vector<png_byte> pixels(stride * static_cast<std::size_t>(height), 0);
    std::vector<std::uint8_t> colours(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        png_byte* row = pixels.data() + stride * static_cast<std::size_t>(y);
        if (nineDot) {
            packNineDotRow(page, font, y, colours, row);
        } else {
            packEightDotRow(page, font, y, row);
        }
    }
    std::string out;
    if (const char* failure = writeImage(out, width, height, pixels)) throw PngError{failure};
    return out;
}
