// Dialect names, detection, and the scanner and writer of each dialect.
#include "codes/Dialect.h"

#include "codes/DialectCodecs.h"

#include <array>

#include "codes/LineWriters.h"
#include "codes/ScanHelpers.h"
#include "codes/WildcatScanner.h"
#include "codes/ansi/AnsiWriter.h"
#include "codes/ctrla/CtrlAScanner.h"
#include "codes/pcboard/PcboardScanner.h"
#include "codes/pipe/PipeScanner.h"

namespace codes {

namespace {
// Changes ASCII letters only, whatever the locale.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

// Codes of each dialect counted in the bytes (up to a Ctrl-Z): the one with
// the most wins; none at all is this program's own.
Detection byContent(std::string_view bytes) {
    std::size_t end = bytes.find('\x1a');
    if (end != std::string_view::npos) bytes = bytes.substr(0, end);
    // Counts are indexed by the enum's value but read back through allDialects[best], so that list
    // has to keep the order of the enum.
    std::array<int, std::size(allDialects)> counts{};  // by Dialect
    Token token;
    // Only dialects for which makeScanner() returns a scanner may stand here, as the result is
    // used without a null test. ANSI is counted separately below, and wwiv is not counted at all.
    for (Dialect d : {Dialect::wildcat, Dialect::pcboard, Dialect::pipe, Dialect::ctrlA}) {
        std::unique_ptr<LineScanner> scanner = makeScanner(d, false);
        // The whole text goes in as if it were one line, line ends included.
        scanner->reset(bytes);
        while (scanner->next(token))
            if (token.kind == TokenKind::colour || token.kind == TokenKind::control) ++counts[static_cast<std::size_t>(d)];
    }
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number on empty input.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == '\x1b' && bytes[i + 1] == '[') ++counts[static_cast<std::size_t>(Dialect::ansi)];
    // The strict comparison leaves a tie with the dialect listed first: with 3 codes each, the
    // lower index stays. When every count is 0, best stays 0 and the first entry of allDialects is
    // the answer.
    std::size_t best = 0;
    for (std::size_t i = 1; i < counts.size(); ++i)
        if (counts[i] > counts[best]) best = i;
    Detection detection{allDialects[best], ""};
    if (counts[best] == 0) {
        detection.reason = "its content: no codes of any dialect";
    } else {
        detection.reason = "its content: " + std::to_string(counts[best]) + " " + std::string(dialectName(detection.dialect)) +
                           (counts[best] == 1 ? " code" : " codes");
    }
    return detection;
}
}  // namespace

// These names are also what dialectNamed() accepts and what detection reasons print, so changing
// one changes all three.
std::string_view dialectName(Dialect dialect) {
    switch (dialect) {
        case Dialect::wildcat: return "wildcat";
        case Dialect::pcboard: return "pcboard";
        case Dialect::pipe: return "pipe";
        case Dialect::ctrlA: return "ctrl-a";
        case Dialect::ansi: return "ansi";
        case Dialect::wwiv: return "wwiv";
    }
    return "";
}

// Upper and lower case are equal here, so "PCBoard" finds pcboard. An unknown name gives nullopt.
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
// The directory is cut off first, so that a dot in it is not taken for an extension:
// "ART.OLD/LOGO" gives an empty view. Otherwise the result starts at the last dot and includes it:
// "A.B.ANS" gives ".ANS". The view points into the caller's name and is valid only as long as that
// is.
std::string_view extensionOf(std::string_view fileName) {
    std::size_t slash = fileName.find_last_of("/\\");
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

// A known extension settles it without a look at the bytes, even if they hold codes of another
// dialect. The content is counted only when the extension is not in the table.
Detection detectDialect(std::string_view fileName, std::string_view bytes) {
    if (std::optional<Dialect> d = dialectOfExtension(fileName)) return {*d, "its extension " + std::string(extensionOf(fileName))};
    return byContent(bytes);
}

// Returns null for ansi and wwiv, so a caller that may pass either has to test the result.
// Substitution reaches the wildcat scanner alone; the others take no setting.
std::unique_ptr<LineScanner> makeScanner(Dialect dialect, bool substitution) {
    switch (dialect) {
        case Dialect::wildcat: return std::make_unique<WildcatScanner>(substitution);
        case Dialect::pcboard: return std::make_unique<PcboardScanner>();
        case Dialect::pipe: return std::make_unique<PipeScanner>();
        case Dialect::ctrlA: return std::make_unique<CtrlAScanner>();
        case Dialect::ansi:
        case Dialect::wwiv: break;
    }
    return nullptr;
}

// Ansi can be written though it has no line scanner above. Only wwiv gives null here.
std::unique_ptr<DialectWriter> makeWriter(Dialect dialect, WriterOutput output) {
    switch (dialect) {
        case Dialect::wildcat: return std::make_unique<WildcatWriter>(output);
        case Dialect::pcboard: return std::make_unique<PcboardWriter>(output);
        case Dialect::pipe: return std::make_unique<PipeWriter>(output);
        case Dialect::ctrlA: return std::make_unique<CtrlAWriter>(output);
        case Dialect::ansi: return std::make_unique<AnsiWriter>(output);
        case Dialect::wwiv: break;
    }
    return nullptr;
}

}  // namespace codes
