// Export and pipe mode: pages rendered in their format and written out.
#include "export/ExportRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <set>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>
#include <optional>
#include <system_error>
#include <thread>

#include "art/ArtLoader.h"
#include "export/AnsiExport.h"
#include "export/ArtExport.h"
#include "export/AtomicFile.h"
#include "export/DisplayListing.h"
#include "export/HtmlExport.h"
#include "export/OrderedWork.h"
#include "export/OutputNames.h"
#include "export/PcFont.h"
#include "export/PngExport.h"
#include "export/TextExport.h"
#include "text/SafeText.h"

namespace {

// The display file's own name, without its directory.
std::string hostName(const std::string& hostFile) { return hostFile.substr(hostFile.find_last_of('/') + 1); }

// The pipe's two formats, txt and ansi, apart from the others: the pipe
// runs in the viewer's program, which links no image or font library.
std::string renderedText(const ExportRequest& request, const PageOut& out) {
    return request.format == ExportFormat::txt ? exportText(out.page, request.glyphs)
                                               : exportAnsi(out.page, request.glyphs, request.trueColour);
}

std::string renderedArtText(const ExportRequest& request, const art::ArtImage& image) {
    return request.format == ExportFormat::txt ? exportArtText(image, request.glyphs)
                                               : exportArtAnsi(image, request.glyphs, request.trueColour);
}

std::string rendered(const ExportRequest& request, const PcFont* font, const PageOut& out) {
    switch (request.format) {
        case ExportFormat::txt:
        case ExportFormat::ansi: return renderedText(request, out);
        case ExportFormat::html:
            return exportHtml(out.page, hostName(out.hostFile) + ", screen " + std::to_string(out.number));
        case ExportFormat::png: return exportPng(out.page, *font, request.nineDot);
    }
    return {};
}

std::string renderedArt(const ExportRequest& request, const PcFont* font, const art::ArtImage& image, const std::string& hostFile) {
    switch (request.format) {
        case ExportFormat::txt:
        case ExportFormat::ansi: return renderedArtText(request, image);
        case ExportFormat::html: return exportArtHtml(image, hostName(hostFile));
        case ExportFormat::png: {
            ArtDrawing drawing{font, std::nullopt, request.aspect, request.scale};
            if (request.nineDot) drawing.letterSpacing = 9;
            return exportArtPng(image, drawing);
        }
    }
    return {};
}

// Names and reasons come from outside: said with every control byte escaped.
void report(std::FILE* messages, const std::string& text) {
    std::fprintf(messages, "tintshow: %s\n", safeText(text).c_str());
}

// What is said of a file cut at the page limit.
std::string cutAtLimit(const ExportRequest& request, const std::string& file) {
    std::string limit = std::to_string(request.source.maxPages);
    return file + ": more than " + limit + " screens; only the first " + limit + " are written (--max-pages=N sets the limit)";
}

// Each file cut at the page limit, said; true when there was one.
bool reportCapped(const ExportRequest& request, const PageRunEnd& end, std::FILE* messages) {
    for (const std::string& file : end.capped) report(messages, cutAtLimit(request, file));
    return !end.capped.empty();
}

// Says each of several arguments that listed nothing; true if one did.
bool reportUnlisted(const PageRunEnd& end, std::FILE* messages, const std::string& nothing) {
    for (const PageFailure& failure : end.unlisted) report(messages, nothing + ": " + failure.message);
    return !end.unlisted.empty();
}

// The status once every output was written: 0, or 2 with the failure's
// words when nothing was shown (`nothing` says what was not done) or a file
// could not be read, or when a file was cut at the page limit or an argument listed nothing.
int statusOfRun(const ExportRequest& request, const PageRunEnd& end, std::FILE* messages, const std::string& nothing) {
    bool capped = reportCapped(request, end, messages);
    if (end.pages > 0 && !end.failure) return (reportUnlisted(end, messages, nothing) || capped) ? 2 : 0;
    std::string text = end.failure ? end.failure->message : "nothing to show";
    report(messages, (end.pages > 0 ? "stopped at " : nothing + ": ") + text);
    reportUnlisted(end, messages, nothing);
    return 2;
}

// Stops the page stream at the first failure.
struct Stop {};

// The art of a file, read whole; nothing for a display file, or for art
// the loader cannot read (`problem` then says why; its pages are written
// instead).
std::optional<art::ArtImage> artOf(const std::string& hostFile, std::optional<std::string>& problem) {
    // Read straight into a string of the file's size: a stream's buffer
    // copied twice costs as much as drawing a large piece.
    int fd = ::open(hostFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;  // the pages say why
    struct stat about {};
    std::string data(::fstat(fd, &about) == 0 && about.st_size > 0 ? static_cast<std::size_t>(about.st_size) : 0, '\0');
    std::size_t had = 0;
    for (;;) {
        if (had == data.size()) data.resize(had + (std::size_t{1} << 16));
        ssize_t got = ::read(fd, data.data() + had, data.size() - had);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        had += static_cast<std::size_t>(got);
    }
    ::close(fd);
    data.resize(had);
    std::optional<art::ArtFormat> format = art::artFormatOf(hostFile, data);
    if (!format) return std::nullopt;
    try {
        return art::loadArt(data, *format);
    } catch (const art::ArtError& e) {
        problem = hostFile + ": not drawn as " + std::string(art::artFormatName(*format)) + " art: " + e.message;
    }
    return std::nullopt;
}

// The font art is drawn in: the one the request or the art's SAUCE record
// names, loaded into `loaded`, else (or when it is not to be had, which
// `problem` then says) the run's own.
const PcFont* fontForArt(const ExportRequest& request, const PcFont* runFont, const art::ArtImage& image,
                         const std::string& hostFile, std::optional<PcFont>& loaded, std::optional<std::string>& problem) {
    std::string name = !request.fontName.empty() ? request.fontName : image.sauce ? image.sauce->fontName : "";
    const NamedFont* named = name.empty() ? nullptr : namedFont(name);
    auto note = [&](const std::string& text) { problem = problem ? *problem + "\n" + text : text; };
    if (!name.empty() && !named) {
        note(hostFile + ": the font \"" + name + "\" is not one this program has (tintshow --list-fonts names them); drawn in IBM VGA");
        return runFont;
    }
    if (!named || named == namedFont("IBM VGA")) return runFont;
    try {
        loaded = PcFont::load(std::string(named->path), named->pixelSize, named->charset);
        return &*loaded;
    } catch (const FontError& e) {
        note(hostFile + ": " + e.message + " (the " + std::string(named->package) + " package installs it); drawn in IBM VGA");
    }
    return runFont;
}

// The outputs of one listed file, drawn on a worker's thread: its pages,
// or for art one output of the whole picture.
RenderedFile renderFile(const ExportRequest& request, const PcFont* font, const DisplayListing& listing, std::size_t i) {
    const ListedFile& listed = listing.files[i];
    PageSettings settings;
    settings.statusRow = request.source.statusRow;
    settings.whole = request.source.whole;
    settings.substitution = listing.substitution;
    settings.lastFile = listed.lastFile;
    settings.dialects = request.source.dialects;
    settings.maxPages = request.source.maxPages;
    RenderedFile file;
    auto draw = [&](RenderedPage& out, const std::function<std::string()>& bytes) {
        try {
            out.bytes = bytes();
        } catch (const PngError& e) {
            out.drawError = e.message;
        } catch (const std::bad_alloc&) {
            out.drawError = "out of memory";
        }
    };
    // Art is drawn whole by the art loader, without the viewer's pages.
    std::optional<art::ArtImage> piece;
    if (!request.artPages) piece = artOf(listed.file.hostPath, file.note);
    if (piece) {
        std::optional<PcFont> ownFont;
        if (request.format == ExportFormat::png) font = fontForArt(request, font, *piece, listed.file.hostPath, ownFont, file.note);
        RenderedPage out;
        out.number = 1;
        draw(out, [&] { return renderedArt(request, font, *piece, listed.file.hostPath); });
        file.pages.push_back(std::move(out));
        return file;
    }
    FilePages pages = pagesOf(listed.file, settings);
    file.failure = std::move(pages.failure);
    file.capped = pages.capped;
    int number = 0;
    for (const FilePage& page : pages.pages) {
        RenderedPage out;
        out.number = ++number;
        PageOut shown{listed.file.name, number, page.page, listed.file.hostPath, listing.listedHostPaths};
        draw(out, [&] { return rendered(request, font, shown); });
        file.pages.push_back(std::move(out));
    }
    return file;
}

// "exporting 12 of 40 files" on a terminal's standard error, drawn over
// itself, and wiped before any message and at the end.
class Progress {
public:
    Progress(std::FILE* messages, std::size_t files)
        : messages_(messages), files_(files), shown_(::isatty(::fileno(messages)) != 0) {}
    ~Progress() { wipe(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void done(std::size_t files) {
        if (!shown_) return;
        std::string line = "tintshow: exporting " + std::to_string(files) + " of " + std::to_string(files_) + " files";
        std::fprintf(messages_, "\r%s", line.c_str());
        std::fflush(messages_);
        width_ = line.size();
    }
    void wipe() {
        if (!shown_ || width_ == 0) return;
        std::fprintf(messages_, "\r%s\r", std::string(width_, ' ').c_str());
        std::fflush(messages_);
        width_ = 0;
    }

private:
    std::FILE* messages_;
    std::size_t files_;
    bool shown_;
    std::size_t width_ = 0;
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
    DisplayListing listing = listSourceFiles(request.source);
    PageRunEnd end;
    end.unlisted = std::move(listing.unlisted);
    // A file two arguments list is written once, for the first.
    std::set<std::string> seen;
    std::erase_if(listing.files, [&seen](const ListedFile& listed) { return !seen.insert(listed.file.hostPath).second; });
    if (listing.failure) {
        end.failure = std::move(listing.failure);
        return statusOfRun(request, end, messages, "nothing to export");
    }
    // Made, parents too, when the first page is written, so that a run
    // with nothing to write leaves no empty directory behind.
    bool directoryMade = false;
    OutputNames names;
    OutputGuard guard;
    bool guarding = false;
    bool stopped = false;
    bool unflushed = false;  // outputs written that are not on the disk yet
    Progress progress(messages, listing.files.size());
    auto say = [&](const std::string& text) {
        progress.wipe();
        report(messages, text);
    };
    auto stop = [&](const std::string& text) {
        say(text);
        stopped = true;
        return false;
    };
    // A file that cannot be read, held or written is said and left; the
    // batch goes on with the next.
    int failedFiles = 0;
    // Everything that names, checks and writes happens here, file after
    // file in the listing's order, as on one thread.
    auto take = [&](std::size_t i, RenderedFile& file) {
        const DisplayFile& shown = listing.files[i].file;
        end.file = shown.name;
        bool failed = false;
        auto fileFailed = [&](const std::string& text) {
            say(text);
            failed = true;
        };
        for (RenderedPage& page : file.pages) {
            ++end.pages;
            // Taken before anything is written: every file the run lists.
            if (!guarding) guard.protectInputs(listing.listedHostPaths), guarding = true;
            if (file.note) say(*file.note), file.note.reset();
            std::string path = directory + outputName(names.stemFor(shown.hostPath), page.number,
                                                      exportExtension(request.format));
            if (std::string there = guard.clash(path); !there.empty()) {
                fileFailed("not writing " + path + " for " + shown.hostPath + ": it would replace " + there);
                break;
            }
            if (!directoryMade) {
                std::error_code failure;
                std::filesystem::create_directories(directory, failure);
                if (failure) return stop("cannot make the directory " + request.directory + ": " + failure.message());
                directoryMade = true;
                for (const std::string& stale : removeStaleTemporaries(directory))
                    say("removed " + stale + ", left by a run that was killed");
            }
            if (page.drawError) {
                fileFailed("cannot draw " + path + ": " + *page.drawError);
                break;
            }
            try {
                // A file replaced goes to the disk before it takes the name; new
                // ones go together, once the run is through.
                struct stat there {};
                bool replacing = ::lstat(path.c_str(), &there) == 0;
                writeFileAtomically(path, page.bytes, outputModeFor(shown.hostPath),
                                    replacing ? FlushToDisk::now : FlushToDisk::later);
                if (!replacing) unflushed = true;
                guard.wrote(path, shown.hostPath);
            } catch (const WriteError& e) {
                fileFailed("cannot write " + e.message);
                break;
            }
            page.bytes = {};
        }
        if (file.capped) {
            say(cutAtLimit(request, shown.name));
            failed = true;
        }
        if (file.failure) {
            end.viewerFailed = true;
            say("not exported: " + file.failure->message);
            if (!end.failure) end.failure = std::move(file.failure);
            failed = true;
        }
        if (failed) ++failedFiles;
        progress.done(i + 1);
        return true;
    };
    int jobs = request.jobs > 0 ? request.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    workInOrder(listing.files.size(), jobs,
                [&](std::size_t i) { return renderFile(request, font ? &*font : nullptr, listing, i); }, take);
    progress.wipe();
    // The new outputs go to the disk at once: the run's one wait for it.
    if (unflushed) {
        int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        bool synced = fd >= 0 && ::syncfs(fd) == 0;
        int error = errno;
        if (fd >= 0) ::close(fd);
        if (!synced) {
            report(messages, "cannot write " + request.directory + ": " + std::strerror(error));
            return 2;
        }
    }
    if (stopped) return 2;
    if (end.pages == 0 && failedFiles == 0) return statusOfRun(request, end, messages, "nothing to export");
    if (reportUnlisted(end, messages, "nothing to export")) return 2;
    return failedFiles > 0 ? 2 : 0;
}

namespace {
// The bytes with every line end LF, or CR LF with `crlf`. A CR of the
// file's text never reaches the bytes as a control, so each CR before an
// LF is a line end.
std::string withLineEnds(const std::string& bytes, bool crlf) {
    std::string out;
    out.reserve(bytes.size() + (crlf ? bytes.size() / 40 : 0));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        if (bytes[i] == '\n' && crlf) out += '\r';
        out += bytes[i];
    }
    return out;
}
}  // namespace

int runPipe(const ExportRequest& request, std::FILE* out, std::FILE* messages) {
    // A reader that goes away early (less quit, head had enough) ends the
    // run quietly instead of killing it.
    std::signal(SIGPIPE, SIG_IGN);
    PageRunEnd end;
    int failure = 0;
    auto flushed = [&] { return std::fflush(out) == 0 || (failure = errno, false); };
    // Art goes out whole at its width, once, instead of its pages.
    std::string artFile;
    std::optional<art::ArtImage> piece;
    std::optional<std::string> problem;
    try {
        end = streamPages(request.source, [&](const PageOut& page) {
            if (!request.artPages && page.hostFile != artFile) {
                artFile = page.hostFile;
                piece = artOf(page.hostFile, problem);
                if (problem) report(messages, *problem), problem.reset();
            } else if (piece) {
                return;
            }
            std::string bytes = withLineEnds(
                piece ? renderedArtText(request, *piece) : renderedText(request, page),
                request.crlfLineEnds);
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
