// --export and --list-fonts: the options of an export checked against its
// format, then the run.
#include "app/ExportModes.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/GalleryCommand.h"
#include "app/ModeOptions.h"
#include "export/ExportRun.h"
#include "export/PcFont.h"

int listFonts() {
    for (const NamedFont& font : namedFonts) {
        // A font counts as installed when its file can be opened for reading. After the close,
        // `probe` is only tested against null.
        std::FILE* probe = std::fopen(std::string(font.path).c_str(), "rb");
        if (probe) std::fclose(probe);
        // The names are string views with no promised null at the end, so "%.*s" gets each length
        // as an int.
        std::printf("%-20.*s %-15.*s %s\n", static_cast<int>(font.name.size()), font.name.data(), static_cast<int>(font.package.size()),
                    font.package.data(), probe ? "installed" : "not installed");
    }
    return 0;
}

// Checks the options one after the other and returns 2 at the first that does not fit, before
// runExport is reached. The gallery branches off first, because it reads the operands itself and
// uses neither `dosForm` nor `dialects`.
int runExportMode(const ParsedOptions& options, const CommandLine& dosForm, const DialectReader& dialects) {
    if (galleryExport(options)) return runGalleryCommand(options);
    std::string formatName = options.value("export").value_or("");
    std::optional<ExportFormat> format = exportFormatNamed(formatName);
    if (!format) {
        say("--export=" + formatName + ": the formats are txt, ansi, html and png");
        return 2;
    }
    if (options.has("9dot") && *format != ExportFormat::png) return optionMisplaced("9dot", "--export=png");
    bool textForm = *format == ExportFormat::txt || *format == ExportFormat::ansi;
    if (options.has("cp437") && !textForm) return optionMisplaced("cp437", "the viewer, a pipe, --export=txt or --export=ansi");
    ExportRequest request;
    // Starts from the single-pattern form: the argument text and the names a shell expanded from
    // it.
    request.source = PageSource{dosForm.argumentText, dosForm.shellNames, !options.has("no-status"), options.has("whole"),
                                dialects};
    // Must follow the assignment of the source, which would otherwise wipe out what this sets.
    // With several paths it replaces the argument text just stored.
    listEachArgument(request.source, dosForm);
    // The default goes in first, because readMaxPages leaves the number alone when --max-pages is
    // absent.
    request.source.maxPages = defaultMaxPages;
    if (!readMaxPages(options, request.source.maxPages)) return 2;
    request.format = *format;
    request.directory = options.value("output").value_or(".");
    request.nineDot = options.has("9dot");
    if (options.has("aspect") && *format != ExportFormat::png) return optionMisplaced("aspect", "--export=png");
    if (options.has("24bit") && !textForm) return optionMisplaced("24bit", "--export=txt or --export=ansi");
    if (std::optional<std::string> fontName = options.value("font")) {
        if (*format != ExportFormat::png) return optionMisplaced("font", "--export=png");
        if (!namedFont(*fontName)) {
            say("--font=" + *fontName + ": not a font this program has (tintshow --list-fonts names them)");
            return 2;
        }
        // Keeps the name from the font's own entry, not the text typed after --font.
        request.fontName = std::string(namedFont(*fontName)->name);
    }
    // A dialect asked for reads every file in it, art too, as pages.
    request.artPages = options.has("pages") || options.has("dialect");
    request.aspect = options.has("aspect");
    request.trueColour = options.has("24bit");
    if (std::optional<std::string> scale = options.value("scale")) {
        if (*format != ExportFormat::png) return optionMisplaced("scale", "--export=png");
        // Exactly one character is accepted, so "08" and "10" are refused by their length and "0"
        // and "9" by the range. That makes the subtraction below enough: '3' - '0' is 3.
        if (scale->size() != 1 || (*scale)[0] < '1' || (*scale)[0] > '8') {
            say("--scale=" + *scale + ": the scale is a whole number from 1 to 8");
            return 2;
        }
        request.scale = (*scale)[0] - '0';
    }
    // Files are UTF-8 whatever the locale; CP437 bytes only when asked for.
    request.glyphs = options.has("cp437") ? GlyphEncoding::cp437 : GlyphEncoding::utf8;
    request.jobs = jobsOption(options);
    // Only a negative number is an error here. 0 means that --jobs was not given and is passed on
    // as it is.
    if (request.jobs < 0) {
        std::fputs("tintshow: --jobs takes a number of at least 1 (tintshow --help lists the options)\n", stderr);
        return 2;
    }
    return runExport(request, stderr);
}
