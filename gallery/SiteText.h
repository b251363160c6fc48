// Text of the site's pages: names and messages made valid UTF-8 before they
// are escaped for HTML, the hash that tells a file's bytes changed, and
// base64 for the hashes a Content-Security-Policy lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gallery {

// Valid UTF-8 stays as it is; bytes that are not part of a valid sequence,
// and control bytes, become the CP437 glyphs a DOS screen would show for
// them. Host names are bytes, so a name need not be UTF-8 at all.
std::string shownText(std::string_view bytes);

// Text known to be CP437 (a SAUCE field): every byte as its glyph, control
// bytes and 0x7F too.
std::string cp437Text(std::string_view bytes);

// shownText, escaped for HTML content and attribute values.
std::string htmlText(std::string_view bytes);

// A 64-bit FNV-1a hash in 16 hex digits: it tells changed bytes from the
// same bytes, for the manifest and the ETag; it is no defence against
// someone making two files alike on purpose, which nothing here needs.
std::string contentHash(std::string_view bytes);

// The base64 of the bytes whose hex digits are given.
std::string base64OfHex(std::string_view hex);

}  // namespace gallery
