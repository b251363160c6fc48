// Export and pipe mode: pages rendered in their format and written out.
#include "export/ExportRun.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <optional>

#include "export/AnsiExport.h"
#include "export/AtomicFile.h"
#include "export/HtmlExport.h"
#include "export/PcFont.h"
#include "export/PngExport.h"
#include "export/TextExport.h"

namespace {

// The file's name without its directory; the viewer's names separate
// directories with a backslash.
std::string nameOnly(const std::string& file) { return file.substr(file.find_last_of("\\/") + 1); }

std::string rendered(const ExportRequest& request, const PcFont* font, const PageOut& out) {
    switch (request.format) {
        case ExportFormat::txt: return exportText(out.page, request.glyphs);
        case ExportFormat::ansi: return exportAnsi(out.page, request.glyphs);
        case ExportFormat::html:
            return exportHtml(out.page, nameOnly(out.file) + ", screen " + std::to_string(out.number));
        case ExportFormat::png: return exportPng(out.page, *font, request.nineDot);
    }
    return {};
}

std::string numbered(int number) {
    std::string digits = std::to_string(number);
    return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

// Two files of one stem (MENU.BBS and MENU.ASC) would share names; the
// second and later keep their extension.
class OutputNames {
public:
    std::string stemFor(const std::string& file) {
        auto known = stems_.find(file);
        if (known != stems_.end()) return known->second;
        std::string stem = outputStem(file);
        for (const auto& [other, taken] : stems_) {
            if (taken == stem) {
                stem = nameOnly(file);
                break;
            }
        }
        return stems_[file] = stem;
    }

private:
    std::map<std::string, std::string> stems_;
};

void report(std::FILE* messages, const std::string& text) { std::fprintf(messages, "tintshow: %s\n", text.c_str()); }

// The status once every output was written: 0, or 2 with the viewer's own
// words when it showed nothing (`nothing` says what was not done) or
// stopped at a file it could not read.
int statusOfRun(const ExportRequest& request, const PageRunEnd& end, std::FILE* messages, const std::string& nothing) {
    if (end.pages > 0 && !end.viewerFailed) return 0;
    std::string text = end.viewerMessages;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    for (char& c : text) c = c == '\n' ? ' ' : c;
    if (end.viewerFailed && !end.file.empty()) text = end.file + (text.empty() ? "" : ": " + text);
    if (end.pages > 0) {
        report(messages, "stopped at " + text);
    } else {
        if (text.empty()) text = "no display file to show matches " + request.source.argumentText;
        report(messages, nothing + ": " + text);
    }
    return 2;
}

// Stops the page stream at the first failure.
struct Stop {};

}  // namespace

std::string outputStem(const std::string& file) {
    std::string name = nameOnly(file);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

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
    OutputNames names;
    PageRunEnd end;
    try {
        end = streamPages(request.source, [&](const PageOut& out) {
            std::string path = directory + names.stemFor(out.file) + "-" + numbered(out.number) + "." +
                               std::string(exportExtension(request.format));
            try {
                writeFileAtomically(path, rendered(request, font ? &*font : nullptr, out));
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
    return statusOfRun(request, end, messages, "nothing to export");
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
    return statusOfRun(request, end, messages, "nothing to show");
}
