// The style sheet, and the font and licence read from the font package.
#include "gallery/SiteAssets.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "export/HtmlExport.h"

namespace gallery {

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (!in || !(bytes << in.rdbuf())) throw AssetError{path + ": " + std::strerror(errno)};
    return bytes.str();
}

// The screens' own classes, the bundled font under the name they ask for,
// and the layout: on a file page the screens at the top left and the
// facts beside them; on an index a grid of thumbnails at half size.
std::string styleSheet() {
    return "@font-face{font-family:\"Px IBM VGA8\";src:url(vga8.ttf) format(\"truetype\")}\n" + htmlScreenStyle() +
           "\nbody{color:#ccc;font:14px/1.4 sans-serif}"
           "a{color:#8cf}"
           ".file{display:flex;align-items:flex-start}"
           ".screens{flex:none;width:640px}"
           ".screens section{margin-bottom:24px}"
           ".screens img{display:block;image-rendering:pixelated}"
           ".label{margin:4px 8px}"
           ".facts{padding:0 16px;min-width:280px}"
           "body>nav,body>h1{margin:8px 16px}"
           ".grid{list-style:none;display:flex;flex-wrap:wrap;gap:16px;padding:0 16px}"
           ".grid li{width:320px}"
           ".grid img{display:block;width:320px;image-rendering:pixelated}"
           ".grid .directory{width:auto;font-size:18px}"
           ".grid dl,.facts dl{display:grid;grid-template-columns:auto 1fr;gap:0 8px;margin:4px 0}"
           "dt{color:#888}dd{margin:0}"
           ".error{color:#f66}.warning{color:#fc6}.info{color:#9c9}.failure{color:#f66}\n";
}

}  // namespace

std::vector<Asset> siteAssets(const std::string& fontPath) {
    return {
        {"site.css", styleSheet(), "text/css; charset=utf-8"},
        {"vga8.ttf", readAll(fontPath), "font/ttf"},
        {"vga8-LICENCE.txt", readAll(fontLicencePath), "text/plain; charset=utf-8"},
    };
}

}  // namespace gallery
