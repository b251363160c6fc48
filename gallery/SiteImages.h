// The images of a file's folder: each screen as the PNG export draws it,
// and the thumbnail of the first at half size (every other pixel of every
// other row, which keeps the VGA palette exact).
#pragma once

#include <string>

#include "export/Page.h"
#include "export/PcFont.h"

namespace gallery {

std::string screenPng(const Page& page, const PcFont& font);
std::string thumbnailPng(const Page& page, const PcFont& font);

}  // namespace gallery
