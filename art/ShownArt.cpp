// From an art image to the cells the viewer shows.
#include "art/ShownArt.h"

namespace art {

ShownArt shownArtOf(const ArtImage& image) {
    ShownArt shown;
    shown.grid = ArtGrid(image.width, image.height);
    for (int r = 1; r <= image.height; ++r)
        for (int c = 1; c <= image.width; ++c) {
            const ArtCell& cell = image.at(r, c);
            ArtScreenCell& out = shown.grid.at(r, c);
            out.glyph = static_cast<std::uint8_t>(cell.glyph & 0xFF);
            out.foregroundRgb = image.foreground(cell);
            out.backgroundRgb = image.background(cell);
            out.blinks = image.blinks(cell);
            out.foreground = static_cast<std::uint8_t>(nearestVga(out.foregroundRgb));
            // A blinking cell's background is one of the dark eight.
            out.background = static_cast<std::uint8_t>(nearestVga(out.backgroundRgb, out.blinks ? 8 : 16));
            // Colours of its own: exact ones, or a palette of its own.
            if (out.foregroundRgb != vgaPalette[out.foreground])
                out.foreground256 = static_cast<std::uint8_t>(nearestXterm(out.foregroundRgb));
            if (out.backgroundRgb != vgaPalette[out.background])
                out.background256 = static_cast<std::uint8_t>(nearestXterm(out.backgroundRgb));
        }
    if (image.sauce) {
        shown.title = image.sauce->title;
        shown.author = image.sauce->author;
        shown.group = image.sauce->group;
    }
    return shown;
}

}  // namespace art
