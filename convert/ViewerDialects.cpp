// The loader's reader of other dialects: a conversion to this program's own.
#include "convert/ViewerDialects.h"

#include "codes/Sauce.h"
#include "convert/Converter.h"
#include "platform/host/Host.h"
#include "viewer/Loader.h"

void readDialectsInViewer(std::optional<codes::Dialect> forced, bool brightBackgrounds) {
    installDialectReader([forced, brightBackgrounds](std::string_view name, std::string_view bytes) -> std::optional<std::string> {
        std::optional<codes::SauceRecord> sauce = codes::readSauce(bytes);
        pc::setBrightBackgrounds(brightBackgrounds || (sauce && sauce->iceColours));
        codes::Dialect dialect = forced ? *forced : codes::detectDialect(name, bytes).dialect;
        if (dialect == codes::Dialect::wildcat) return std::nullopt;
        return convertDialect(bytes, dialect, codes::Dialect::wildcat).bytes;
    });
}
