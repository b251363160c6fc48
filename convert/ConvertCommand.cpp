// The --convert command: read whole, convert, write whole.
#include "convert/ConvertCommand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "codes/Dialect.h"
#include "convert/Converter.h"
#include "export/AtomicFile.h"
#include "text/SafeText.h"

namespace {
// A regular file whole; anything else (a directory, a FIFO, a device) is
// refused without being read, so nothing blocks.
std::optional<std::string> readWhole(const std::string& path, std::string& reason) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        reason = "not a file that can be read";
        return std::nullopt;
    }
    std::string bytes;
    char block[65536];
    for (;;) {
        ssize_t got = ::read(fd, block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            reason = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(block, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

void say(std::FILE* err, const std::string& line) {
    std::string shown = safeText(line) + "\n";
    std::fputs(shown.c_str(), err);
}
}  // namespace

int runConvert(const ConvertRequest& request, std::FILE* out, std::FILE* err) {
    std::optional<codes::Dialect> to = codes::dialectNamed(request.to);
    if (!to) {
        say(err, "tintshow: --to=" + request.to + " is no dialect; the dialects are " + codes::dialectNames());
        return 2;
    }
    std::optional<codes::Dialect> from;
    if (request.from) {
        from = codes::dialectNamed(*request.from);
        if (!from) {
            say(err, "tintshow: --from=" + *request.from + " is no dialect; the dialects are " + codes::dialectNames());
            return 2;
        }
    }
    std::string reason;
    std::optional<std::string> input = readWhole(request.input, reason);
    if (!input) {
        say(err, "tintshow: " + request.input + ": " + reason);
        return 2;
    }
    if (!from) {
        codes::Detection detection = codes::detectDialect(request.input, *input);
        from = detection.dialect;
        say(err, "tintshow: " + request.input + ": read as " + std::string(codes::dialectName(*from)) + " (from " +
                     detection.reason + ")");
    }
    Conversion conversion = convertDialect(*input, *from, *to);
    for (const codes::Warning& w : conversion.warnings)
        say(err, request.input + ":" + std::to_string(w.at.line) + ":" + std::to_string(w.at.column) + ": warning: " + w.message);
    if (!request.output) {
        errno = 0;
        bool written = std::fwrite(conversion.bytes.data(), 1, conversion.bytes.size(), out) == conversion.bytes.size();
        if (std::fflush(out) == 0 && written) return 0;
        say(err, std::string("tintshow: standard output: ") + (errno ? std::strerror(errno) : "cannot be written"));
        return 2;
    }
    try {
        writeFileAtomically(*request.output, conversion.bytes);
    } catch (const WriteError& e) {
        say(err, "tintshow: " + e.message);
        return 2;
    }
    return 0;
}
