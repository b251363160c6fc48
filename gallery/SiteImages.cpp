// Screen images and thumbnails through the PNG export.
#include "gallery/SiteImages.h"

#include <vector>

#include "export/PngExport.h"

namespace gallery {

std::string screenPng(const Page& page, const PcFont& font) { return exportPng(page, font, false); }

// The height follows the page's rows: at 16 pixels a row, 25 rows make a thumbnail 200 pixels
// high.
std::string thumbnailPng(const Page& page, const PcFont& font) {
    int fullWidth = screenColumns * glyphWidth;
    int height = static_cast<int>(page.rows.size()) * glyphHeight / 2;
    std::vector<std::uint8_t> colours(static_cast<std::size_t>(fullWidth));
    return writeVgaPng(fullWidth / 2, height, [&](int y, std::uint8_t* row) {
        drawPixelRow(page, font, false, y * 2, colours.data());
        // One byte holds two 4-bit pixels, the left one in the high half: pixels 0 and 2 make the
        // first byte, 4 and 6 the second.
        for (int x = 0; x + 3 < fullWidth; x += 4) *row++ = static_cast<std::uint8_t>(colours[x] << 4 | colours[x + 2]);
    });
}

}  // namespace gallery
