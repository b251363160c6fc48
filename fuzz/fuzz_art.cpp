// Fuzzes the art loader with any bytes in any format (the first byte
// chooses it): a file is read or refused with a reason, never more cells
// than an image holds; what is read, written as XBin and read back, gives
// the same cells, palette and font.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "art/ArtLoader.h"
#include "art/Xbin.h"
#include "fuzz/FuzzHost.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    constexpr art::ArtFormat formats[] = {art::ArtFormat::ansi, art::ArtFormat::bin, art::ArtFormat::xbin,
                                          art::ArtFormat::adf,  art::ArtFormat::idf, art::ArtFormat::tnd};
    art::ArtFormat format = formats[data[0] % 6];
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    art::ArtImage image;
    try {
        image = art::loadArt(bytes, format, data[0] >= 0x80 ? data[0] : 0);
    } catch (const art::ArtError& e) {
        require(!e.message.empty());
        return 0;
    }
    require(image.width >= 1 && image.width <= art::maxArtWidth);
    require(image.cells.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    require(image.cells.size() <= art::maxArtCells);
    if (image.height > 0xFFFF) return 0;
    art::ArtImage back = art::loadArt(art::writeXbin(image, (data[0] & 0x40) != 0), art::ArtFormat::xbin);
    require(back.width == image.width && back.height == image.height);
    require(back.palette == image.palette && back.font == image.font);
    for (std::size_t i = 0; i < image.cells.size(); ++i)
        require(back.cells[i].glyph == image.cells[i].glyph && back.cells[i].attr == image.cells[i].attr);
    return 0;
}
