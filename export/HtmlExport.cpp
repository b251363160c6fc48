// HTML export of a page. Runs of cells in one attribute become one span
// with a class for the foreground (f0-f15), the background (b0-b7, b8-b15
// for iCE colours) and blink (k); a side in an exact colour takes it in the
// span's style over its class's.
#include "export/HtmlExport.h"

#include <cstdio>

#include "export/VgaPalette.h"
#include "screen/Cp437.h"
#include "text/SafeText.h"

namespace {

std::string hexColour(const Rgb& c) {
    // Seven characters of "#rrggbb" and the closing null fill the eight bytes exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

}  // namespace

std::string htmlScreenStyle() {
    std::string css =
        "body{margin:0;background:#000}"
        ".s{display:inline-block;font:16px/16px \"Px IBM VGA8\",\"Px437 IBM VGA8\",monospace;"
        "font-kerning:none;font-variant-ligatures:none}"
        ".s div{height:16px;white-space:pre;overflow:hidden}"
        ".k{animation:k 1.07s step-end infinite}"
        "@keyframes k{50%{color:transparent}}"
        "@media (prefers-reduced-motion:reduce){.k{animation:none}}";
    for (int i = 0; i < 16; ++i) css += ".f" + std::to_string(i) + "{color:" + hexColour(vgaPalette[i]) + "}";
    for (int i = 0; i < 16; ++i) css += ".b" + std::to_string(i) + "{background:" + hexColour(vgaPalette[i]) + "}";
    return css;
}

namespace {

std::string spanClass(const ShownColours& shown) {
    std::string c = "f" + std::to_string(shown.foreground) + " b" + std::to_string(shown.background);
    // shownColours clears blinks when it adds 8 to the background, so k never meets b8-b15: a
    // blinking cell on background 1 is "b1 k", or plain "b9" with bright backgrounds.
    if (shown.blinks) c += " k";
    return c;
}

}  // namespace

std::string escapeHtml(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char ch = utf8.front();
        auto byte = static_cast<std::uint8_t>(ch);
        if (byte >= 0x80 || byte < 0x20 || byte == 0x7F) {
            // Only valid UTF-8 of printable characters goes into the page: a
            // control byte or one that is no UTF-8 (a DOS name's CP437 byte)
            // is its CP437 glyph, a C1 control U+FFFD.
            std::uint32_t codePoint = 0;
            std::size_t length = utf8SequenceAt(utf8, codePoint);
            if (length == 0 || codePoint < 0x20 || codePoint == 0x7F) {
                out += cp437Glyph(byte);
                length = 1;
            } else {
                out += codePoint <= 0x9F ? std::string_view("\xEF\xBF\xBD") : utf8.substr(0, length);
            }
            utf8.remove_prefix(length);
            continue;
        }
        utf8.remove_prefix(1);
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += ch;
        }
    }
    return out;
}

std::string htmlScreen(const Page& page) {
    std::string out = "<div class=\"s\">\n";
    static constexpr RowRgb noRgb{};
    for (std::size_t r = 0; r < page.rows.size(); ++r) {
        const Row& row = page.rows[r];
        const RowRgb& rgb = r < page.rgb.size() ? page.rgb[r] : noRgb;
        out += "<div>";
        int c = 0;
        while (c < screenColumns) {
            std::uint8_t attr = row.cells[c].attr;
            CellRgb exact = rgb.cells[c];
            std::string text;
            for (; c < screenColumns && row.cells[c].attr == attr && rgb.cells[c] == exact; ++c) text += cp437Glyph(row.cells[c].ch);
            std::string style;
            if (exact.foreground) style += "color:" + hexColour(unpackRgb(exact.foreground));
            if (exact.background) style += (style.empty() ? "" : ";") + ("background:" + hexColour(unpackRgb(exact.background)));
            if (!style.empty()) style = " style=\"" + style + "\"";
            out += "<span class=\"" + spanClass(shownColours(page, attr)) + "\"" + style + ">" + escapeHtml(text) + "</span>";
        }
        out += "</div>\n";
    }
    return out + "</div>";
}

std::string exportHtml(const Page& page, std::string_view title) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
           "<title>" + escapeHtml(title) + "</title>\n<style>" + htmlScreenStyle() + "</style></head>\n<body>" +
           htmlScreen(page) + "</body></html>\n";
}
