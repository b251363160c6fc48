// --export=gallery: the operands are the paths of the tree, -o the site.
#include "app/GalleryCommand.h"

#include <charconv>
#include <cstdio>

#include "gallery/GalleryRun.h"

bool galleryExport(const ParsedOptions& options) {
    std::string format = options.value("export").value_or("");
    for (char& c : format) c = static_cast<char>(c | 0x20);
    return format == "gallery";
}

int jobsOption(const ParsedOptions& options) {
    std::optional<std::string> jobs = options.value("jobs");
    if (!jobs) return 0;
    int n = 0;
    auto [end, error] = std::from_chars(jobs->data(), jobs->data() + jobs->size(), n);
    return error != std::errc{} || end != jobs->data() + jobs->size() || n < 1 ? -1 : n;
}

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
    request.output = *options.value("output");
    request.jobs = jobsOption(options);
    if (request.jobs < 0) return refuse("--jobs takes a number of at least 1");
    request.follow = options.has("follow");
    request.settings.statusRow = !options.has("no-status");
    if (std::optional<std::string> dialect = options.value("dialect")) request.settings.dialect = codes::dialectNamed(*dialect);
    return gallery::runGallery(request, stderr);
}
