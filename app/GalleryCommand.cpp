// --export=gallery: the operands are the paths of the tree, -o the site.
#include "app/GalleryCommand.h"

#include <charconv>
#include <cstdio>

#include "gallery/GalleryRun.h"

bool galleryExport(const ParsedOptions& options) {
    std::string format = options.value("export").value_or("");
    // Setting bit 0x20 makes an ASCII capital small: 'G' is 0x47 and becomes 0x67, 'g'. "Gallery"
    // and "GALLERY" therefore match too.
    for (char& c : format) c = static_cast<char>(c | 0x20);
    return format == "gallery";
}

namespace {
// The option's value as a number of at least 1, `otherwise` without it, -1
// for anything else.
int countOption(const ParsedOptions& options, std::string_view name, int otherwise) {
    std::optional<std::string> value = options.value(name);
    if (!value) return otherwise;
    int n = 0;
    auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), n);
    // The whole text must be the number: "12x" stops at the "x" and gives -1. "0", an empty value
    // and a number too large for an int give -1 as well.
    return error != std::errc{} || end != value->data() + value->size() || n < 1 ? -1 : n;
}
}  // namespace

int jobsOption(const ParsedOptions& options) { return countOption(options, "jobs", 0); }

int maxPagesOption(const ParsedOptions& options, int otherwise) { return countOption(options, "max-pages", otherwise); }

// Each refusal returns 2 before runGallery is called, so nothing is exported from a command line
// that is only partly right.
int runGalleryCommand(const ParsedOptions& options) {
    auto refuse = [](const char* message) {
        std::fprintf(stderr, "tintshow: %s (tintshow --help lists the options)\n", message);
        return 2;
    };
    gallery::GalleryRequest request;
    request.paths = options.operands;
    if (request.paths.empty()) return refuse("--export=gallery needs a PATH: a directory or files");
    if (!options.has("output")) return refuse("--export=gallery needs -o DIR, the directory of the site");
    for (const char* other : {"9dot", "cp437", "whole"})
        if (options.has(other)) return refuse("--export=gallery draws screens in its own way; leave out --9dot, --cp437 and --whole");
    // The value can be taken without a test, since a missing --output was refused above.
    request.output = *options.value("output");
    request.jobs = jobsOption(options);
    // 0 stands for no --jobs and passes. Only -1, the mark of a bad number, is refused.
    if (request.jobs < 0) return refuse("--jobs takes a number of at least 1");
    // The setting's present value is handed in as the fallback, so without --max-pages the default
    // of the settings stays.
    request.settings.maxPages = maxPagesOption(options, request.settings.maxPages);
    if (request.settings.maxPages < 0) return refuse("--max-pages takes a number of screens of at least 1");
    request.follow = options.has("follow");
    request.settings.statusRow = !options.has("no-status");
    // Without --dialect the setting is left untouched.
    if (std::optional<std::string> dialect = options.value("dialect")) request.settings.dialect = codes::dialectNamed(*dialect);
    return gallery::runGallery(request, stderr);
}
