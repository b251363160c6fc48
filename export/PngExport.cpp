// PNG export of a page: a 16-colour palette image, each pixel row drawn as
// libpng takes it, written into memory; a page with exact colours is drawn
// as a piece of art of its 80 columns is.
#include "export/PngExport.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <functional>
#include <new>
#include <vector>

#include "export/ArtExport.h"
#include "export/BandedPng.h"
#include "export/VgaPalette.h"

namespace {

// What libpng said when it gave up; filled before its longjmp.
struct ImageFailure {
    char text[160] = "";
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    try {
        out->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        // Nothing may unwind through libpng's frames.
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp) {}

[[noreturn]] void keepError(png_structp png, png_const_charp text) {
    auto* failure = static_cast<ImageFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->text, sizeof failure->text, "%s", text);
    png_longjmp(png, 1);
}

// The warnings are about libpng's own choices; the reason of a failure
// comes through keepError.
void ignoreWarning(png_structp, png_const_charp) {}

// Everything between setjmp and a longjmp out of libpng is plain data, so
// nothing needs unwinding: the row buffer is made before, and each row is
// drawn whole before libpng takes it. Rows are drawn as they are written,
// so a tall image is never held unpacked.
// With a palette of up to 16 colours, 4 bits a pixel; of up to 256, 8;
// without one, 8-bit RGB.
bool writeImage(std::string& out, int width, int height, const Rgb* palette, int colours, const PngRowDrawer& draw,
                ImageFailure& failure) {
    const int depth = !palette ? 8 : colours <= 16 ? 4 : 8;
    std::size_t rowBytes = !palette ? static_cast<std::size_t>(width) * 3 : (static_cast<std::size_t>(width) * depth + 7) / 8;
    std::vector<png_byte> row(rowBytes);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, keepError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(failure.text, sizeof failure.text, "cannot start the image library");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    // A whole file can be taller than libpng's default limit of a million
    // rows; the format itself allows 2^31 - 1.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (palette) {
        png_color entries[256];
        for (int i = 0; i < colours; ++i) entries[i] = png_color{palette[i].r, palette[i].g, palette[i].b};
        png_set_PLTE(png, info, entries, colours);
    }
    // Images of text compress best unfiltered, and zlib's second level is
    // as fast as its first on them and smaller.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 2);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        draw(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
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

// A nine-dot pixel row: pixel pairs straddle cells, so it is drawn first
// (80 cells of 9 make an even width).
void packNineDotRow(const Page& page, const PcFont& font, int y, std::vector<std::uint8_t>& colours, png_byte* packed) {
    drawPixelRow(page, font, true, y, colours.data());
    for (std::size_t x = 0; x + 1 < colours.size(); x += 2) {
        *packed++ = static_cast<png_byte>(colours[x] << 4 | colours[x + 1]);
    }
}

// The page as art of 80 columns in the VGA palette: the art's PNG picks
// the palette or RGB its colours need, and draws blink and iCE colours as
// a page shows them.
art::ArtImage pageArt(const Page& page, bool nineDot) {
    art::ArtImage image;
    image.width = screenColumns;
    image.resize(static_cast<int>(page.rows.size()));
    image.iceColours = page.brightBackgrounds;
    image.letterSpacing = nineDot ? 9 : 8;
    auto cell = image.cells.begin();
    for (std::size_t r = 0; r < page.rows.size(); ++r) {
        const RowRgb* rgb = r < page.rgb.size() ? &page.rgb[r] : nullptr;
        for (std::size_t c = 0; c < static_cast<std::size_t>(screenColumns); ++c, ++cell) {
            const Cell& shown = page.rows[r].cells[c];
            *cell = art::ArtCell{shown.ch, shown.attr, rgb ? rgb->cells[c] : CellRgb{}};
        }
    }
    return image;
}

}  // namespace

std::string exportPng(const Page& page, const PcFont& font, bool nineDot) {
    if (!page.rgb.empty()) return exportArtPng(pageArt(page, nineDot), ArtDrawing{&font, std::nullopt, false, 1});
    int width = screenColumns * cellWidth(nineDot);
    int height = static_cast<int>(page.rows.size()) * glyphHeight;
    std::vector<std::uint8_t> colours(static_cast<std::size_t>(width));
    PngRowDrawer draw = [&](int y, std::uint8_t* row) {
        if (nineDot) {
            packNineDotRow(page, font, y, colours, row);
        } else {
            packEightDotRow(page, font, y, row);
        }
    };
    return writeVgaPng(width, height, draw);
}

std::string writeVgaPng(int width, int height, const PngRowDrawer& drawRow) {
    return writePng(width, height, vgaPalette.data(), 16, drawRow);
}

std::string writePng(int width, int height, const Rgb* palette, int colours, const PngRowDrawer& drawRow) {
    std::string out;
    // A large image is drawn whole and compressed on several threads; one
    // past 64 MiB is drawn a row at a time as libpng takes it, so that its
    // memory stays that of a row.
    const int depth = !palette ? 8 : colours <= 16 ? 4 : 8;
    const std::size_t rowBytes = !palette ? static_cast<std::size_t>(width) * 3 : (static_cast<std::size_t>(width) * depth + 7) / 8;
    const std::size_t size = rowBytes * static_cast<std::size_t>(height);
    if (size >= (std::size_t{1} << 20) && size < (std::size_t{64} << 20)) {
        if (writeBandedPng(out, width, height, depth, palette, colours, drawRow, rowBytes)) return out;
        throw PngError{"the compression library failed"};
    }
    ImageFailure failure;
    if (!writeImage(out, width, height, palette, colours, drawRow, failure)) throw PngError{failure.text};
    return out;
}
