// Names and extensions of the export formats.
#include "export/ExportFormat.h"

#include <string>

namespace {

// Ties each export format to its command-line name and file extension in one table that both
// lookups scan. The two can differ: "ANSI" is lowered to "ansi" and found, but its files end in
// "ans".
struct FormatRow {
    ExportFormat format;
    std::string_view name;
    std::string_view extension;
};

constexpr FormatRow formats[] = {
    {ExportFormat::txt, "txt", "txt"},
    {ExportFormat::ansi, "ansi", "ans"},
    {ExportFormat::html, "html", "html"},
    {ExportFormat::png, "png", "png"},
};

}  // namespace

std::optional<ExportFormat> exportFormatNamed(std::string_view name) {
    std::string lower;
    // Only A to Z are lowered, independent of the locale; an unknown or empty name gives nullopt.
    for (char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    for (const FormatRow& row : formats) {
        if (row.name == lower) return row.format;
    }
    return std::nullopt;
}

std::string_view exportExtension(ExportFormat format) {
    for (const FormatRow& row : formats) {
        if (row.format == format) return row.extension;
    }
    return "";
}
