// The --info text of a file.
#include "art/ArtInfo.h"

#include "art/ArtLoader.h"
#include "codes/Sauce.h"
#include "screen/Cp437.h"

namespace art {

namespace {
// CP437 text of the record as UTF-8; control bytes as their glyphs' code points.
std::string shown(std::string_view cp437) {
    std::string out;
    for (char c : cp437) {
        auto byte = static_cast<std::uint8_t>(c);
        // Bytes below 0x20 and 0x7F come out as a question mark, so a control byte in a record
        // cannot act on the terminal.
        out += byte < 0x20 || byte == 0x7F ? std::string("?") : cp437Glyph(byte);
    }
    return out;
}

// Facts with an empty value get no line. The value starts in column 12, and a label must not be
// longer than 11 bytes, because the padding count is unsigned and would wrap. An empty label gives
// 11 blanks, which lines further comments up under the first.
void line(std::string& out, std::string_view label, const std::string& value) {
    if (value.empty()) return;
    out += std::string(label) + std::string(11 - label.size(), ' ') + value + "\n";
}

std::string dated(std::string_view date) {
    // The date is cut by position without a check for digits: "19950203" becomes "1995-02-03". Any
    // other length is shown as it stands.
    if (date.size() != 8) return shown(date);
    return shown(date.substr(0, 4)) + "-" + shown(date.substr(4, 2)) + "-" + shown(date.substr(6, 2));
}
}  // namespace

std::string describeArt(std::string_view fileName, std::string_view bytes) {
    std::string out;
    std::optional<ArtFormat> format = artFormatOf(fileName, bytes);
    if (format) {
        try {
            // The art is decoded in full, so the size printed is that of the image built, which
            // can differ from the size the record claims further down.
            ArtImage image = loadArt(bytes, *format);
            line(out, "format:", std::string(artFormatName(*format)) + ", " + std::to_string(image.width) + " x " +
                                     std::to_string(image.height) + " cells" + (image.font ? ", its own font" : ""));
        } catch (const ArtError& e) {
            // A failed load becomes a line of text, so the SAUCE facts below are still listed.
            line(out, "format:", std::string(artFormatName(*format)) + ", not readable: " + e.message);
        }
    } else {
        line(out, "format:", "a display file, not art");
    }
    std::optional<codes::SauceRecord> sauce = codes::readSauce(bytes);
    if (!sauce) return out + "no SAUCE record\n";
    line(out, "title:", shown(sauce->title));
    line(out, "author:", shown(sauce->author));
    line(out, "group:", shown(sauce->group));
    line(out, "date:", dated(sauce->date));
    if (sauce->fileSize) line(out, "file size:", std::to_string(sauce->fileSize) + " bytes");
    // Zero columns drop the whole line; a zero height drops just the rows.
    if (int columns = codes::sauceColumns(*sauce))
        line(out, "size:", std::to_string(columns) + " columns" + (sauce->height ? " x " + std::to_string(sauce->height) + " rows" : ""));
    line(out, "font:", shown(sauce->fontName));
    std::string flags;
    auto flag = [&](bool on, std::string_view text) {
        if (on) flags += (flags.empty() ? "" : ", ") + std::string(text);
    };
    flag(sauce->iceColours, "iCE colours (non-blink)");
    flag(sauce->letterSpacing == 8, "8-dot letter spacing");
    flag(sauce->letterSpacing == 9, "9-dot letter spacing");
    flag(sauce->aspect == 1, "drawn for a CRT's aspect ratio");
    flag(sauce->aspect == 2, "square pixels");
    line(out, "flags:", flags);
    for (std::size_t i = 0; i < sauce->comments.size(); ++i) line(out, i == 0 ? "comments:" : "", shown(sauce->comments[i]));
    return out;
}

}  // namespace art
