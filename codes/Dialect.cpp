// Dialect names, detection, and the scanner and writer of each dialect,
// all read from the dialect table.
#include "codes/Dialect.h"

#include "codes/DialectCodecs.h"

#include <array>

#include "codes/DialectTable.h"

namespace codes {

namespace {
// Finds which dialect a file is in and hands out the scanner and writer for it. The file name's
// extension decides first; only when it names no dialect are the codes in the bytes counted.
// Names, counters and factories come from the dialect table, whose rows are reached by the enum's
// value, so its order must match the enum's.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// Codes of each dialect counted in the bytes (up to a Ctrl-Z): the one with
// the most wins, the first row of those on a tie; none at all is this
// program's own.
Detection byContent(std::string_view bytes) {
    std::size_t end = bytes.find('\x1a');
    if (end != std::string_view::npos) bytes = bytes.substr(0, end);
    // Filled by enum value but read below by row number, which agree only while the table is in
    // enum order. A row with no counter stays at 0.
    std::array<int, std::size(dialectTable)> counts{};
    for (const DialectRow& row : dialectTable)
        if (row.codesIn != nullptr) counts[static_cast<std::size_t>(row.dialect)] = row.codesIn(bytes);
    std::size_t best = 0;
    // Only a strictly larger count replaces the best, so counts of 2, 5 and 5 choose row 1. With
    // no codes at all `best` stays 0, and row 0 is the answer.
    for (std::size_t i = 1; i < counts.size(); ++i)
        if (counts[i] > counts[best]) best = i;
    Detection detection{dialectTable[best].dialect, ""};
    if (counts[best] == 0) {
        detection.reason = "its content: no codes of any dialect";
    } else {
        detection.reason = "its content: " + std::to_string(counts[best]) + " " + std::string(dialectName(detection.dialect)) +
                           (counts[best] == 1 ? " code" : " codes");
    }
    return detection;
}
}  // namespace

const DialectRow& dialectRow(Dialect dialect) { return dialectTable[static_cast<std::size_t>(dialect)]; }

std::string_view dialectName(Dialect dialect) { return dialectRow(dialect).name; }

std::optional<Dialect> dialectNamed(std::string_view name) {
    for (Dialect d : allDialects)
        if (sameLetters(dialectName(d), name)) return d;
    return std::nullopt;
}

std::string dialectNames() {
    std::string names;
    for (Dialect d : allDialects) {
        if (!names.empty()) names += ", ";
        names += dialectName(d);
    }
    return names;
}

namespace {
std::string_view extensionOf(std::string_view fileName) {
    std::size_t slash = fileName.find_last_of("/\\");
    // Cutting the directory off first keeps a dot in it from counting: "ART.V2/README" has no
    // extension. Otherwise the result includes the dot, as sameLetters() compares it with the
    // table's text.
    std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    std::size_t dot = base.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : base.substr(dot);
}
}  // namespace

std::optional<Dialect> dialectOfExtension(std::string_view fileName) {
    std::string_view extension = extensionOf(fileName);
    for (const DialectExtension& e : dialectExtensions)
        if (sameLetters(e.text, extension)) return e.dialect;
    return std::nullopt;
}

Detection detectDialect(std::string_view fileName, std::string_view bytes) {
    // The extension settles it even when the content holds codes of another dialect; the bytes are
    // not looked at.
    if (std::optional<Dialect> d = dialectOfExtension(fileName)) return {*d, "its extension " + std::string(extensionOf(fileName))};
    return byContent(bytes);
}

std::unique_ptr<LineScanner> makeScanner(Dialect dialect, bool substitution) {
    const DialectRow& row = dialectRow(dialect);
    // Null when the dialect's row has no scanner, so callers must test the result. makeWriter()
    // does the same.
    return row.scanner != nullptr ? row.scanner(substitution) : nullptr;
}

std::unique_ptr<DialectWriter> makeWriter(Dialect dialect, WriterOutput output) {
    const DialectRow& row = dialectRow(dialect);
    return row.writer != nullptr ? row.writer(output) : nullptr;
}

}  // namespace codes
