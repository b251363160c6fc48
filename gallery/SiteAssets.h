// The files every page shares, in the site's "_assets/" folder: the style
// sheet, and the VGA web font with its licence, copied from the fonts-pc
// package when the site is made (the font is the package's, under its own
// licence, so it travels with that licence and is not part of this
// program's sources).
#pragma once

#include <string>
#include <vector>

namespace gallery {

struct Asset {
    std::string name;   // in "_assets/"
    std::string bytes;
    std::string type;   // its media type, for the server
};

inline constexpr const char* fontLicencePath = "/usr/share/doc/fonts-pc/copyright";

struct AssetError {
    std::string message;  // names the file and the reason
};

// Throws AssetError when the font or its licence cannot be read.
std::vector<Asset> siteAssets(const std::string& fontPath);

}  // namespace gallery
