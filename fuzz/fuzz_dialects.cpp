// Fuzzes the line scanners of every dialect and every writer: the tokens of
// any line cover it in order without gaps, and any file converts from any
// line dialect to any dialect with its warnings inside the file; converted
// to wildcat and back to the first dialect, a file whose conversion gave no
// warning gives the same wildcat again.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "codes/DialectCodecs.h"
#include "codes/DialectTable.h"
#include "convert/Converter.h"
#include "fuzz/FuzzHost.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const codes::Dialect from = codes::lineDialects[data[0] % std::size(codes::lineDialects)];
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::unique_ptr<codes::LineScanner> scanner = codes::makeScanner(from);
    scanner->reset(bytes);
    codes::Token token;
    std::uint32_t covered = 0;
    while (scanner->next(token)) {
        require(token.offset == covered && token.length > 0);
        covered += token.length;
    }
    require(covered == bytes.size());

    // Every warning points at a byte of the file, or just past the end of
    // one of its lines, counted by LF.
    std::vector<std::size_t> lineStarts{0};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') lineStarts.push_back(i + 1);
    for (codes::Dialect to : codes::allDialects) {
        for (const codes::Warning& w : convertDialect(bytes, from, to).warnings) {
            require(w.at.line >= 1 && static_cast<std::size_t>(w.at.line) <= lineStarts.size() && w.at.column >= 1);
            require(lineStarts[static_cast<std::size_t>(w.at.line) - 1] + static_cast<std::size_t>(w.at.column) - 1 <= bytes.size());
        }
    }
    Conversion wildcat = convertDialect(bytes, from, codes::Dialect::wildcat);
    if (wildcat.warnings.empty()) {
        Conversion there = convertDialect(wildcat.bytes, codes::Dialect::wildcat, from);
        Conversion back = convertDialect(there.bytes, from, codes::Dialect::wildcat);
        if (there.warnings.empty()) require(back.bytes == wildcat.bytes);
    }
    return 0;
}
