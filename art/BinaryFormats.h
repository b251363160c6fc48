// Readers of the binary art formats, each filling an image whose SAUCE
// facts the loader has set already; they throw ArtError.
#pragma once

#include <string_view>

#include "art/ArtImage.h"

namespace art {

// Character and attribute pairs, `image.width` a row.
void readBin(std::string_view data, ArtImage& image);
void readAdf(std::string_view data, ArtImage& image);
void readIdf(std::string_view data, ArtImage& image);
void readTnd(std::string_view data, ArtImage& image);
void readXbin(std::string_view data, ArtImage& image);

// The 16 colours of a palette of 6-bit channels (VGA DAC values).
void readPalette(std::string_view sixBit, ArtImage& image);
ArtFont readFont(std::string_view rows, int height, int glyphs);

}  // namespace art
