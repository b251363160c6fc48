// The dialect table: one row a dialect, in the order of codes::Dialect.
// Everything that lists or tells dialects apart reads it: the option texts
// of --help and the manual page, the completion, --check, --convert, the
// viewer's reader and the detection. A new dialect is a row here, its value
// in codes::Dialect, and its scanner and writer.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>

#include "codes/Dialect.h"
#include "codes/ForeignCodes.h"
#include "codes/LineWriters.h"
#include "codes/WildcatScanner.h"
#include "codes/ansi/AnsiWriter.h"
#include "codes/ctrla/CtrlAScanner.h"
#include "codes/pcboard/PcboardScanner.h"
#include "codes/pipe/PipeScanner.h"

namespace codes {

template <class Scanner>
std::unique_ptr<LineScanner> scannerOf(bool substitution) {
    if constexpr (std::is_constructible_v<Scanner, bool>) {
        return std::make_unique<Scanner>(substitution);
    } else {
        return std::make_unique<Scanner>();
    }
}

template <class Writer>
std::unique_ptr<DialectWriter> writerOf(WriterOutput output) {
    return std::make_unique<Writer>(output);
}

// The colour and control tokens its scanner finds in the bytes, taken as one line.
template <class Scanner>
int scannedCodes(std::string_view bytes) {
    std::unique_ptr<LineScanner> scanner = scannerOf<Scanner>(false);
    scanner->reset(bytes);
    int count = 0;
    Token token;
    while (scanner->next(token))
        if (token.kind == TokenKind::colour || token.kind == TokenKind::control) ++count;
    return count;
}

// clang-format off
inline constexpr DialectRow dialectTable[] = {
    {Dialect::wildcat, "wildcat", ".BBS", DialectLayout::lines,
     "this program's own: attribute bytes (@BF@), the clear-screen, pause, Enter, no-pause and no-stop codes, and the caller variables",
     scannerOf<WildcatScanner>, writerOf<WildcatWriter>, scannedCodes<WildcatScanner>,
     '@', nullptr, "", "", ""},
    {Dialect::pcboard, "pcboard", ".PCB", DialectLayout::lines,
     "attribute bytes (@Xbf), saving and restoring the colour (@X00, @XFF), clear screen, pause, more and Enter prompts, paging off and on, a bell and caller variables",
     scannerOf<PcboardScanner>, writerOf<PcboardWriter>, scannedCodes<PcboardScanner>,
     '@', pcboardCodeAt, "pcboard-code", " is a PCBoard code; shown here as written",
     " is not a pcboard code this program knows and is shown as written"},
    {Dialect::pipe, "pipe", "", DialectLayout::lines,
     "foreground (|00 to |15) and background (|16 to |31) colours, clear screen (|CL), pause (|PA) and new line (|CR)",
     scannerOf<PipeScanner>, writerOf<PipeWriter>, scannedCodes<PipeScanner>,
     '|', pipeCodeAt, "pipe-code", " is a pipe code (Renegade, Mystic, Telegard); shown here as written",
     " is not a pipe code (colours are |00 to |31) and is shown as written"},
    {Dialect::ctrlA, "ctrl-a", "", DialectLayout::lines,
     "Ctrl-A and a letter or digit: the eight colours, high intensity, blink, backgrounds, normal colour, clear screen and pause",
     scannerOf<CtrlAScanner>, writerOf<CtrlAWriter>, scannedCodes<CtrlAScanner>,
     '\x01', ctrlACodeAt, "ctrl-a-code", " is a Ctrl-A code (Synchronet); shown here as written",
     " is not a Ctrl-A code and is shown as written"},
    {Dialect::ansi, "ansi", ".ANS .ICE", DialectLayout::grid,
     "ANSI art: SGR colours, cursor moves, erasing and a SAUCE record, laid onto an 80-column grid",
     nullptr, writerOf<AnsiWriter>, escapeSequencesIn,
     '\x1b', ansiSequenceAt, "ansi-sequence", " is an ANSI escape sequence; shown here as its glyphs", ""},
    {Dialect::wwiv, "wwiv", "", DialectLayout::recognised,
     "Ctrl-C and a digit: one of the caller's ten palette colours, which have no fixed attribute; never read or written, only reported by --check",
     nullptr, nullptr, nullptr,
     '\x03', wwivCodeAt, "wwiv-code", " is a WWIV colour code (Ctrl-C and a digit); shown here as written", ""},
};
// clang-format on

constexpr bool tableInEnumOrder() {
    for (std::size_t i = 0; i < std::size(dialectTable); ++i)
        if (static_cast<std::size_t>(dialectTable[i].dialect) != i) return false;
    return true;
}
static_assert(tableInEnumOrder(), "each row of the dialect table stands at its Dialect value");

// ---- Lists derived from the table, at compile time.

// Rows that pass `keep`, as an array of their dialects.
template <bool (*keep)(const DialectRow&)>
constexpr auto dialectsWhere() {
    constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (const DialectRow& row : dialectTable) n += keep(row) ? 1 : 0;
        return n;
    }();
    std::array<Dialect, count> dialects{};
    std::size_t at = 0;
    for (const DialectRow& row : dialectTable)
        if (keep(row)) dialects[at++] = row.dialect;
    return dialects;
}

// Function addresses are not constants to every compiler (sanitizers), so
// these ask the row's layout and texts; a test holds them to its functions.
constexpr bool isWritten(const DialectRow& row) { return row.layout != DialectLayout::recognised; }
constexpr bool isLineDialect(const DialectRow& row) { return row.layout == DialectLayout::lines; }
constexpr bool isOtherLineDialect(const DialectRow& row) { return isLineDialect(row) && row.dialect != Dialect::wildcat; }

// The dialects read and written, in table order.
inline constexpr auto allDialects = dialectsWhere<isWritten>();
// The dialects scanned a line at a time, this program's own first.
inline constexpr auto lineDialects = dialectsWhere<isLineDialect>();

// The blank-separated words of a row's extensions, called in order.
template <class Visit>
constexpr void forEachExtension(const DialectRow& row, Visit visit) {
    std::string_view rest = row.extensions;
    while (!rest.empty()) {
        std::size_t end = rest.find(' ');
        visit(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
}

struct DialectExtension {
    std::string_view text;  // with its ".", upper case; names match it in any case
    Dialect dialect;
};
// The extensions that are one dialect's own.
inline constexpr auto dialectExtensions = [] {
    constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (const DialectRow& row : dialectTable) forEachExtension(row, [&n](std::string_view) { ++n; });
        return n;
    }();
    std::array<DialectExtension, count> extensions{};
    std::size_t at = 0;
    for (const DialectRow& row : dialectTable)
        forEachExtension(row, [&](std::string_view text) { extensions[at++] = {text, row.dialect}; });
    return extensions;
}();

// The bytes that begin a code of some dialect in another's file, each once.
inline constexpr auto codeLeads = [] {
    constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (const DialectRow& row : dialectTable) n += row.codeRule.empty() ? 0 : 1;
        return n;
    }();
    struct Leads {
        char bytes[count];
    } leads{};
    std::size_t at = 0;
    for (const DialectRow& row : dialectTable)
        if (!row.codeRule.empty()) leads.bytes[at++] = row.lead;
    return leads;
}();

// ---- Texts made from the table at compile time, for the option table.

// Text written twice: once only counted, to size it, then kept.
class TextSink {
public:
    constexpr explicit TextSink(char* out) : out_(out) {}
    constexpr TextSink& operator<<(std::string_view text) {
        for (char c : text) {
            if (out_ != nullptr) out_[size_] = c;
            ++size_;
        }
        return *this;
    }
    constexpr std::size_t size() const { return size_; }

private:
    char* out_;
    std::size_t size_ = 0;
};

template <std::size_t N>
struct ConstText {
    char chars[N + 1] = {};
    constexpr std::string_view view() const { return {chars, N}; }
};

template <void (*write)(TextSink&)>
constexpr auto constText() {
    constexpr std::size_t size = [] {
        TextSink counted(nullptr);
        write(counted);
        return counted.size();
    }();
    ConstText<size> text;
    TextSink sink(text.chars);
    write(sink);
    return text;
}

// Words as a sentence lists them: "a, b, c", or with `last` before the last one ("a, b or c").
template <class Words>
constexpr void writeWords(TextSink& out, const Words& words, std::string_view last) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out << (i + 1 == words.size() ? last : std::string_view(", "));
        out << words[i];
    }
}

template <std::size_t N>
constexpr std::array<std::string_view, N> namesOf(const std::array<Dialect, N>& dialects) {
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i) names[i] = dialectTable[static_cast<std::size_t>(dialects[i])].name;
    return names;
}

// "wildcat, pcboard, pipe, ctrl-a, ansi"
constexpr void writeDialectNames(TextSink& out) { writeWords(out, namesOf(allDialects), ", "); }
// "pcboard, pipe or ctrl-a"
constexpr void writeOtherLineDialects(TextSink& out) {
    writeWords(out, namesOf(dialectsWhere<isOtherLineDialect>()), " or ");
}
// ".BBS wildcat, .PCB pcboard, .ANS and .ICE ansi"
constexpr void writeExtensionsByDialect(TextSink& out) {
    bool first = true;
    for (const DialectRow& row : dialectTable) {
        if (row.extensions.empty()) continue;
        if (!first) out << ", ";
        first = false;
        std::size_t count = 0, at = 0;
        forEachExtension(row, [&count](std::string_view) { ++count; });
        forEachExtension(row, [&](std::string_view text) {
            if (at > 0) out << (at + 1 == count ? " and " : ", ");
            out << text;
            ++at;
        });
        out << " " << row.name;
    }
}
// ".BBS, .PCB, .ANS, .ICE": every dialect's own extensions, `last` before the last.
constexpr void writeExtensions(TextSink& out, std::string_view last) {
    for (std::size_t i = 0; i < dialectExtensions.size(); ++i) {
        if (i > 0) out << (i + 1 == dialectExtensions.size() ? last : std::string_view(", "));
        out << dialectExtensions[i].text;
    }
}
// ".PCB, .ANS and .ICE": the extensions of the dialects other than this program's own.
constexpr void writeOtherExtensions(TextSink& out) {
    std::size_t count = 0, at = 0;
    for (const DialectExtension& e : dialectExtensions) count += e.dialect != Dialect::wildcat ? 1 : 0;
    for (const DialectExtension& e : dialectExtensions) {
        if (e.dialect == Dialect::wildcat) continue;
        if (at > 0) out << (at + 1 == count ? " and " : ", ");
        out << e.text;
        ++at;
    }
}

}  // namespace codes
