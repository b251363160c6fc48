// The --convert command: the input read a block at a time and converted as
// it comes (ANSI art, laid on its grid, is read whole up to a limit), the
// output written as it is made to a temporary that takes the output's name
// at the end, or to standard output.
#include "convert/ConvertCommand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include "art/ArtLoader.h"
#include "art/Xbin.h"
#include "codes/Dialect.h"
#include "convert/Converter.h"
#include "displayfile/FileKind.h"
#include "export/AtomicFile.h"
#include "text/SafeText.h"

namespace {
constexpr std::size_t blockSize = 65536;
// Content detection looks at the start of a file: more than a display file
// the viewer holds.
constexpr std::size_t detectionBytes = 1 << 20;
// ANSI art is laid out whole on its grid, which holds a bounded number of
// rows; a file beyond this is not art that grid can take.
constexpr std::size_t largestAnsiArt = 64u << 20;

void say(std::FILE* err, const std::string& line) {
    std::string shown = safeText(line) + "\n";
    std::fputs(shown.c_str(), err);
}

// Thrown from the reads and writes with the whole message.
struct Refusal {
    std::string message;
};

class InputFile {
public:
    explicit InputFile(const std::string& path) : path_(path) {
        // Opened without blocking, so a FIFO or a device never waits for a writer.
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            int error = errno;
            // A socket cannot be opened at all: said as what it is.
            if (::stat(path.c_str(), &status_) == 0 && !S_ISREG(status_.st_mode))
                throw Refusal{path + ": " + kindOfFile(status_.st_mode) + "; only a regular file is converted"};
            throw Refusal{path + ": " + std::strerror(error)};
        }
        std::string refused;
        if (::fstat(fd_, &status_) != 0) refused = path + ": " + std::strerror(errno);
        else if (!S_ISREG(status_.st_mode)) refused = path + ": " + kindOfFile(status_.st_mode) + "; only a regular file is converted";
        if (refused.empty()) return;
        ::close(fd_);
        throw Refusal{refused};
    }
    ~InputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Up to `most` more bytes appended to `bytes`; false at the end.
    bool read(std::string& bytes, std::size_t most) {
        std::size_t had = bytes.size();
        bytes.resize(had + most);
        for (;;) {
            ssize_t got = ::read(fd_, bytes.data() + had, most);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw Refusal{path_ + ": " + std::strerror(errno)};
            bytes.resize(had + static_cast<std::size_t>(got));
            return got > 0;
        }
    }
    const struct stat& status() const { return status_; }

private:
    std::string path_;
    int fd_ = -1;
    struct stat status_ {};
};

// Where the converted bytes go: standard output, a device or FIFO named by
// -o (written where it is), or a file that takes its name when complete.
class Output {
public:
    Output(const ConvertRequest& request, const InputFile& input, std::FILE* out) : out_(out) {
        if (!request.output || *request.output == "-") {
            name_ = "standard output";
            if (!request.output && ::isatty(::fileno(out)))
                throw Refusal{"--convert would send the codes of the converted file to this terminal; give -o FILE, "
                              "or -o - for the raw bytes"};
            return;
        }
        name_ = *request.output;
        struct stat there {};
        if (::stat(name_.c_str(), &there) == 0) {
            if (there.st_dev == input.status().st_dev && there.st_ino == input.status().st_ino)
                throw Refusal{name_ + " is the input " + request.input + "; --convert never writes over its input"};
            if (S_ISDIR(there.st_mode)) throw Refusal{name_ + ": a directory; -o names the output file"};
            if (!S_ISREG(there.st_mode)) {
                // A FIFO with no reader fails at once instead of waiting for one.
                fd_ = ::open(name_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
                if (fd_ < 0) throw Refusal{name_ + ": " + std::strerror(errno)};
                ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
                return;
            }
        }
        try {
            file_ = std::make_unique<AtomicFile>(name_, input.status().st_mode & 0666);
        } catch (const WriteError& e) {
            throw Refusal{e.message};
        }
    }
    ~Output() {
        if (fd_ >= 0) ::close(fd_);
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void write(std::string_view bytes) {
        if (bytes.empty()) return;
        if (file_) return writeFile([&] { file_->write(bytes); });
        if (fd_ >= 0) {
            while (!bytes.empty()) {
                ssize_t n = ::write(fd_, bytes.data(), bytes.size());
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) failed(errno);
                bytes.remove_prefix(static_cast<std::size_t>(n));
            }
            return;
        }
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) failed(errno);
    }
    void finish() {
        if (file_) return writeFile([&] { file_->commit(); });
        if (fd_ >= 0) {
            int fd = fd_;
            fd_ = -1;
            if (::close(fd) != 0) failed(errno);
            return;
        }
        errno = 0;
        if (std::fflush(out_) != 0 || std::ferror(out_)) failed(errno);
    }

private:
    [[noreturn]] void failed(int error) {
        throw Refusal{"cannot write " + name_ + ": " + (error ? std::strerror(error) : "write failed")};
    }
    void writeFile(const std::function<void()>& step) {
        try {
            step();
        } catch (const WriteError& e) {
            throw Refusal{"cannot write " + e.message};
        }
    }

    std::FILE* out_;
    std::string name_;
    std::unique_ptr<AtomicFile> file_;
    int fd_ = -1;
};

std::optional<codes::Dialect> namedDialect(const std::string& option, const std::string& name, std::FILE* err) {
    std::optional<codes::Dialect> dialect = codes::dialectNamed(name);
    if (!dialect) say(err, "tintshow: --" + option + "=" + name + " is no dialect; the dialects are " + codes::dialectNames());
    return dialect;
}

void convertFile(const ConvertRequest& request, std::optional<codes::Dialect> from, codes::Dialect to, std::FILE* out,
                 std::FILE* err) {
    InputFile input(request.input);
    if (request.output && *request.output != "-") {
        std::string directory = request.output->substr(0, request.output->rfind('/') + 1);
        for (const std::string& stale : removeStaleTemporaries(directory.empty() ? "." : directory))
            say(err, "tintshow: removed " + stale + ", left by a run that was killed");
    }
    Output output(request, input, out);
    auto warn = [&](const codes::Warning& w) {
        say(err, request.input + ":" + std::to_string(w.at.line) + ":" + std::to_string(w.at.column) + ": warning: " + w.message);
    };
    std::string start;
    bool more = true;
    if (!from) {
        while (more && start.size() < detectionBytes) more = input.read(start, detectionBytes - start.size());
        codes::Detection detection = codes::detectDialect(request.input, start);
        from = detection.dialect;
        say(err, "tintshow: " + request.input + ": read as " + std::string(codes::dialectName(*from)) + " (from " +
                     detection.reason + ")");
    }
    if (codes::dialectRow(*from).layout == codes::DialectLayout::grid) {
        while (more && start.size() <= largestAnsiArt) more = input.read(start, blockSize);
        if (start.size() > largestAnsiArt)
            throw Refusal{request.input + ": ANSI art of more than " + std::to_string(largestAnsiArt >> 20) +
                          " MiB is more than the grid of a screen can take; not converted"};
        Conversion conversion = convertDialect(start, *from, to);
        for (const codes::Warning& w : conversion.warnings) warn(w);
        output.write(conversion.bytes);
        output.finish();
        return;
    }
    LineStreamConverter converter(*from, to, [&](std::string_view bytes) { output.write(bytes); }, warn);
    converter.feed(start);
    std::string block;
    while (more) {
        block.clear();
        more = input.read(block, blockSize);
        converter.feed(block);
    }
    converter.finish();
    output.finish();
}
// Art read by the art loader and written as XBin; `from` ansi reads any
// file as ANSI art.
void convertToXbin(const ConvertRequest& request, std::optional<codes::Dialect> from, std::FILE* out, std::FILE* err) {
    InputFile input(request.input);
    std::string bytes;
    bool more = true;
    while (more && bytes.size() <= largestAnsiArt) more = input.read(bytes, blockSize);
    if (bytes.size() > largestAnsiArt)
        throw Refusal{request.input + ": art of more than " + std::to_string(largestAnsiArt >> 20) + " MiB; not converted"};
    std::optional<art::ArtFormat> format = from == codes::Dialect::ansi ? art::ArtFormat::ansi : art::artFormatOf(request.input, bytes);
    if (from && from != codes::Dialect::ansi) format.reset();
    if (!format)
        throw Refusal{request.input + ": not art (ANSI, BIN, XBin, ADF, IDF or TND); --to=xbin converts art (--from=ansi reads a file as ANSI art)"};
    art::ArtImage image;
    try {
        image = art::loadArt(bytes, *format);
    } catch (const art::ArtError& e) {
        throw Refusal{request.input + ": " + e.message};
    }
    if (image.height > 0xFFFF) throw Refusal{request.input + ": more than 65,535 rows, more than XBin holds"};
    for (const art::ArtCell& cell : image.cells)
        if (cell.rgb != CellRgb{}) {
            say(err, request.input + ": warning: 24-bit colours written as the nearest of the 16 VGA colours; XBin holds a palette of 16");
            break;
        }
    Output output(request, input, out);
    output.write(art::writeXbin(image, true));
    output.finish();
}
}  // namespace

int runConvert(const ConvertRequest& request, std::FILE* out, std::FILE* err) {
    bool toXbin = request.to.size() == 4 && (request.to == "xbin" || request.to == "XBIN" || request.to == "XBin");
    std::optional<codes::Dialect> to = toXbin ? std::optional<codes::Dialect>(codes::Dialect::ansi) : namedDialect("to", request.to, err);
    if (!to) return 2;
    std::optional<codes::Dialect> from;
    if (request.from && !(from = namedDialect("from", *request.from, err))) return 2;
    try {
        if (toXbin) {
            convertToXbin(request, from, out, err);
            return 0;
        }
        convertFile(request, from, *to, out, err);
    } catch (const Refusal& refusal) {
        say(err, "tintshow: " + refusal.message);
        return 2;
    }
    return 0;
}
