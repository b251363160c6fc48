// The loader's reader of other dialects: a conversion to this program's own.
#include "convert/ViewerDialects.h"

#include "convert/Converter.h"
#include "viewer/Loader.h"

void readDialectsInViewer(std::optional<codes::Dialect> forced) {
    installDialectReader([forced](std::string_view name, std::string_view bytes) -> std::optional<std::string> {
        codes::Dialect dialect = forced ? *forced : codes::detectDialect(name, bytes).dialect;
        if (dialect == codes::Dialect::wildcat) return std::nullopt;
        return convertDialect(bytes, dialect, codes::Dialect::wildcat).bytes;
    });
}
