// Choosing the format, the SAUCE facts every format shares, and ANSI art
// through the ANSI grid read as art.
#include "art/ArtLoader.h"

#include <algorithm>

#include "art/BinaryFormats.h"
#include "codes/Sauce.h"
#include "codes/ansi/AnsiCanvas.h"

namespace art {

namespace {
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string extensionOf(std::string_view fileName) {
    // The dot is looked for after the last slash, so a dot in a directory name does not count:
    // "a.ans/readme" has no extension.
    std::size_t slash = fileName.find_last_of('/');
    std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    std::size_t dot = base.rfind('.');
    std::string extension;
    if (dot != std::string_view::npos)
        for (char c : base.substr(dot)) extension += upper(c);
    return extension;
}

struct FormatName {
    std::string_view extension;
    ArtFormat format;
    std::string_view name;
};
// One table serves both directions: artFormatOf looks up the extension, artFormatName takes the
// first row of the format. Extensions here must be upper case with their dot, as extensionOf
// returns them.
constexpr FormatName formats[] = {
    {".ANS", ArtFormat::ansi, "ANSI"},    {".ICE", ArtFormat::ansi, "ANSI"},  {".BIN", ArtFormat::bin, "BIN"},
    {".XB", ArtFormat::xbin, "XBin"},     {".ADF", ArtFormat::adf, "ADF"},    {".IDF", ArtFormat::idf, "IDF"},
    {".TND", ArtFormat::tnd, "TND"},
};

ArtInfo infoOf(const codes::SauceRecord& sauce) {
    ArtInfo info{std::string(sauce.title), std::string(sauce.author), std::string(sauce.group),
                 std::string(sauce.date), std::string(sauce.fontName), sauce.fileSize, {}};
    for (std::string_view line : sauce.comments) info.comments.emplace_back(line);
    return info;
}

void readAnsi(std::string_view bytes, ArtImage& image) {
    codes::AnsiCanvas canvas(image.width, codes::AnsiReading::art);
    canvas.feed(codes::ansiText(bytes));
    // The image must have its height before the loop writes to it. The larger of the two row
    // counts is taken so that neither the drawn nor the used rows are cut off.
    image.resize(std::max(canvas.drawnRows(), canvas.usedRows()));
    for (int r = 1; r <= image.height; ++r)
        for (int c = 1; c <= image.width; ++c) {
            Cell cell = canvas.cell(r, c);
            image.at(r, c) = ArtCell{cell.ch, cell.attr, canvas.rgb(r, c)};
        }
}
}  // namespace

std::optional<ArtFormat> artFormatOf(std::string_view fileName, std::string_view bytes) {
    // The signatures are tried before the extension, so an XBin file named "x.ans" is still read
    // as XBin.
    if (bytes.starts_with("XBIN\x1a")) return ArtFormat::xbin;
    if (bytes.starts_with("\x18TUNDRA24")) return ArtFormat::tnd;
    std::string extension = extensionOf(fileName);
    for (const FormatName& f : formats)
        if (f.extension == extension) return f.format;
    if (extension == ".ASC" && codes::readSauce(bytes)) return ArtFormat::ansi;
    return std::nullopt;
}

std::string_view artFormatName(ArtFormat format) {
    for (const FormatName& f : formats)
        if (f.format == format) return f.name;
    return "";
}

ArtImage loadArt(std::string_view bytes, ArtFormat format, int columns) {
    ArtImage image;
    image.format = format;
    std::optional<codes::SauceRecord> sauce = codes::readSauce(bytes);
    // This default is set before the record is looked at, so a usable SAUCE width replaces it.
    if (format == ArtFormat::bin) image.width = 160;
    if (sauce) {
        image.sauce = infoOf(*sauce);
        image.iceColours = sauce->iceColours;
        // A spacing of zero means the record does not say, and the image keeps its default.
        if (sauce->letterSpacing) image.letterSpacing = sauce->letterSpacing;
        image.squarePixels = sauce->aspect != 1;
        // A recorded width beyond maxArtWidth is ignored, whereas a width asked for by the caller
        // is clamped below: 2000 becomes 1024. The caller's width is applied second and so wins
        // over the record's.
        if (int width = codes::sauceColumns(*sauce); width > 0 && width <= maxArtWidth) image.width = width;
    }
    bool ownWidth = format == ArtFormat::xbin || format == ArtFormat::adf || format == ArtFormat::idf;
    if (columns > 0 && !ownWidth) image.width = std::min(columns, maxArtWidth);
    // The readers run last because some overwrite what SAUCE set: ADF and IDF turn iceColours on,
    // and XBin sets it from its own flag. The binary readers get the bytes before the record, or
    // its text would be decoded as cells.
    switch (format) {
        case ArtFormat::ansi: readAnsi(bytes, image); break;
        case ArtFormat::bin: readBin(codes::beforeSauce(bytes), image); break;
        case ArtFormat::xbin: readXbin(codes::beforeSauce(bytes), image); break;
        case ArtFormat::adf: readAdf(codes::beforeSauce(bytes), image); break;
        case ArtFormat::idf: readIdf(codes::beforeSauce(bytes), image); break;
        case ArtFormat::tnd: readTnd(codes::beforeSauce(bytes), image); break;
    }
    return image;
}

}  // namespace art
