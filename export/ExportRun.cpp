// Export and pipe mode: pages rendered in their format and written out.
#include "export/ExportRun.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <system_error>

#include "art/ArtLoader.h"
#include "export/AnsiExport.h"
#include "export/ArtExport.h"
#include "export/AtomicFile.h"
#include "export/HtmlExport.h"
#include "export/OutputNames.h"
#include "export/PcFont.h"
#include "export/PngExport.h"
#include "export/TextExport.h"

namespace {

// The display file's own name, without its directory.
std::string hostName(const std::string& hostFile) { return hostFile.substr(hostFile.find_last_of('/') + 1); }

std::string rendered(const ExportRequest& request, const PcFont* font, const PageOut& out) {
    switch (request.format) {
        case ExportFormat::txt: return exportText(out.page, request.glyphs);
        case ExportFormat::ansi: return exportAnsi(out.page, request.glyphs);
        case ExportFormat::html:
            return exportHtml(out.page, hostName(out.hostFile) + ", screen " + std::to_string(out.number));
        case ExportFormat::png: return exportPng(out.page, *font, request.nineDot);
    }
    return {};
}

std::string renderedArt(const ExportRequest& request, const PcFont* font, const art::ArtImage& image, const PageOut& out) {
    switch (request.format) {
        case ExportFormat::txt: return exportArtText(image, request.glyphs);
        case ExportFormat::ansi: return exportArtAnsi(image, request.glyphs, request.trueColour);
        case ExportFormat::html: return exportArtHtml(image, hostName(out.hostFile));
        case ExportFormat::png: {
            ArtDrawing drawing{font, std::nullopt, request.aspect, request.scale};
            if (request.nineDot) drawing.letterSpacing = 9;
            return exportArtPng(image, drawing);
        }
    }
    return {};
}

void report(std::FILE* messages, const std::string& text) { std::fprintf(messages, "tintshow: %s\n", text.c_str()); }

// The status once every output was written: 0, or 2 with the failure's
// words when nothing was shown (`nothing` says what was not done) or a file
// could not be read.
int statusOfRun(const PageRunEnd& end, std::FILE* messages, const std::string& nothing) {
    if (end.pages > 0 && !end.failure) return 0;
    std::string text = end.failure ? end.failure->message : "nothing to show";
    report(messages, (end.pages > 0 ? "stopped at " : nothing + ": ") + text);
    return 2;
}

// Stops the page stream at the first failure.
struct Stop {};

// The art of the file the pages come from, read once a file; nothing for
// a display file, or art the loader cannot read (said on `messages`; its
// pages are written instead).
class ArtOfFile {
public:
    const art::ArtImage* of(const std::string& hostFile, std::FILE* messages) {
        if (hostFile == hostFile_) return image_ ? &*image_ : nullptr;
        hostFile_ = hostFile;
        image_.reset();
        std::ifstream in(hostFile, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string data = bytes.str();
        if (std::optional<art::ArtFormat> format = art::artFormatOf(hostFile, data)) {
            try {
                image_ = art::loadArt(data, *format);
            } catch (const art::ArtError& e) {
                report(messages, hostFile + ": not drawn as " + std::string(art::artFormatName(*format)) + " art: " + e.message);
            }
        }
        return image_ ? &*image_ : nullptr;
    }

private:
    std::string hostFile_;
    std::optional<art::ArtImage> image_;
};

}  // namespace

int runExport(const ExportRequest& request, std::FILE* messages) {
    std::optional<PcFont> font;
    if (request.format == ExportFormat::png) {
        try {
            font = PcFont::load(request.fontPath.empty() ? defaultPcFontPath : request.fontPath);
        } catch (const FontError& e) {
            report(messages, e.message);
            return 2;
        }
    }
    std::string directory = request.directory.empty() ? "." : request.directory;
    if (directory.back() != '/') directory += '/';
    // Made, parents too, when the first page is written, so that a run
    // with nothing to write leaves no empty directory behind.
    bool directoryMade = false;
    OutputNames names;
    OutputGuard guard;
    bool guarding = false;
    PageRunEnd end;
    ArtOfFile arts;
    try {
        end = streamPages(request.source, [&](const PageOut& out) {
            // Taken before anything is written: every file the run lists.
            if (!guarding) guard.protectInputs(out.listedFiles), guarding = true;
            const art::ArtImage* piece = request.artPages ? nullptr : arts.of(out.hostFile, messages);
            if (piece && out.number > 1) return;
            std::string path = directory + outputName(names.stemFor(out.hostFile), out.number,
                                                      exportExtension(request.format));
            if (std::string there = guard.clash(path); !there.empty()) {
                report(messages, "not writing " + path + " for " + out.hostFile + ": it would replace " + there);
                throw Stop{};
            }
            if (!directoryMade) {
                std::error_code failure;
                std::filesystem::create_directories(directory, failure);
                if (failure) {
                    report(messages, "cannot make the directory " + request.directory + ": " + failure.message());
                    throw Stop{};
                }
                directoryMade = true;
            }
            try {
                const PcFont* pcFont = font ? &*font : nullptr;
                writeFileAtomically(path, piece ? renderedArt(request, pcFont, *piece, out) : rendered(request, pcFont, out));
                guard.wrote(path, out.hostFile);
            } catch (const WriteError& e) {
                report(messages, "cannot write " + e.message);
                throw Stop{};
            } catch (const PngError& e) {
                report(messages, "cannot draw " + path + ": " + e.message);
                throw Stop{};
            }
        });
    } catch (const Stop&) {
        return 2;
    }
    return statusOfRun(end, messages, "nothing to export");
}

int runPipe(const ExportRequest& request, std::FILE* out, std::FILE* messages) {
    // A reader that goes away early (less quit, head had enough) ends the
    // run quietly instead of killing it.
    std::signal(SIGPIPE, SIG_IGN);
    PageRunEnd end;
    int failure = 0;
    auto flushed = [&] { return std::fflush(out) == 0 || (failure = errno, false); };
    try {
        end = streamPages(request.source, [&](const PageOut& page) {
            std::string bytes = rendered(request, nullptr, page);
            if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || !flushed()) {
                if (failure == 0) failure = errno;
                throw Stop{};
            }
        });
    } catch (const Stop&) {
    }
    if (failure == 0) flushed();
    if (failure == EPIPE) return 0;
    if (failure != 0) {
        report(messages, "cannot write the standard output: " + std::string(std::strerror(failure)));
        return 2;
    }
    return statusOfRun(end, messages, "nothing to show");
}
