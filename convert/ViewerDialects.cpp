// The loader's reader of other dialects: a conversion to this program's own.
#include "convert/ViewerDialects.h"

#include "art/ArtLoader.h"
#include "art/ShownArt.h"
#include "codes/DialectCodecs.h"
#include "codes/Sauce.h"
#include "convert/Converter.h"
#include "export/ArtExport.h"

namespace {
std::shared_ptr<const std::vector<LineRgb>> exactColoursOf(Conversion& conversion) {
    if (conversion.lineRgb.empty()) return nullptr;
    return std::make_shared<const std::vector<LineRgb>>(std::move(conversion.lineRgb));
}
}  // namespace

DialectReader viewerDialectReader(std::optional<codes::Dialect> forced, bool brightBackgrounds) {
    return [forced, brightBackgrounds](std::string_view name, std::string_view bytes) -> DialectRead {
        std::optional<codes::SauceRecord> sauce = codes::readSauce(bytes);
        bool bright = brightBackgrounds || (sauce && sauce->iceColours);
        // Binary art is drawn by the art loader and shown as ANSI of its
        // first 80 columns; a file it cannot read is read as text.
        // The viewer shows it at its own width, as it does ANSI art whose
        // record makes it wider than a display file.
        std::optional<art::ArtFormat> format = forced ? std::nullopt : art::artFormatOf(name, bytes);
        if (format && art::isBinaryArt(*format)) {
            try {
                auto image = std::make_shared<const art::ArtImage>(art::loadArt(bytes, *format));
                std::string ansi = artScreenAnsi(*image);
                Conversion lines = convertDialect(ansi, codes::Dialect::ansi, codes::Dialect::wildcat);
                return DialectRead{codes::Dialect::wildcat, std::move(lines.bytes), brightBackgrounds || image->iceColours,
                                   [image] { return std::make_shared<const ShownArt>(art::shownArtOf(*image)); },
                                   exactColoursOf(lines)};
            } catch (const art::ArtError&) {
            }
        }
        std::function<std::shared_ptr<const ShownArt>()> wide;
        if (format && sauce && codes::sauceColumns(*sauce) > 80) {
            wide = [bytes, format = *format]() -> std::shared_ptr<const ShownArt> {
                try {
                    return std::make_shared<const ShownArt>(art::shownArtOf(art::loadArt(bytes, format)));
                } catch (const art::ArtError&) {
                    return nullptr;
                }
            };
        }
        codes::Dialect dialect = forced ? *forced : codes::detectDialect(name, bytes).dialect;
        // Lines of a line dialect are kept as written and scanned in it when
        // shown, so that text of theirs that reads as one of our codes stays
        // text; ANSI is a grid, laid out first and rewritten as our lines.
        if (codes::dialectRow(dialect).layout == codes::DialectLayout::lines) return DialectRead{dialect, std::nullopt, bright, nullptr, nullptr};
        Conversion lines = convertDialect(bytes, dialect, codes::Dialect::wildcat);
        return DialectRead{codes::Dialect::wildcat, std::move(lines.bytes), bright, std::move(wide), exactColoursOf(lines)};
    };
}
