// The output forms of the export, their names on the command line and the
// extensions of their files.
#pragma once

#include <optional>
#include <string_view>

enum class ExportFormat { txt, ansi, html, png };

// "txt", "ansi", "html" or "png", in any case.
std::optional<ExportFormat> exportFormatNamed(std::string_view name);
// "txt", "ans", "html", "png": lower case, as web servers and viewers
// expect them.
std::string_view exportExtension(ExportFormat format);
