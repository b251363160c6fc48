// The pipe's settings from the options and the environment.
#include "app/PipeOptions.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {
// The rows the viewer writes to: its error reports stand on rows 20 to 23.
constexpr int fewestRows = 24;
constexpr int mostRows = 1000;
constexpr int dosRows = 25;
}  // namespace

// Changes settings in place. An option left out keeps the caller's colour or rows, while crlf is
// overwritten on success. When --rows is refused, the colour may already have been set.
bool readPipeSettings(const ParsedOptions& options, PipeSettings& settings, std::string& error) {
    if (std::optional<std::string> colour = options.value("color")) {
        // The parser has checked the word against the table's choices.
        settings.colour = *colour == "always" ? PipeColour::always
                          : *colour == "never" ? PipeColour::never
                                               : PipeColour::automatic;
    }
    if (std::optional<std::string> rows = options.value("rows")) {
        char* end = nullptr;
        errno = 0;
        long n = std::strtol(rows->c_str(), &end, 10);
        // *end catches trailing text such as "30x", and errno a number too large for long.
        if (rows->empty() || *end != '\0' || errno != 0 || n < fewestRows || n > mostRows) {
            error = "--rows=" + *rows + ": a page has 24 to 1000 rows";
            return false;
        }
        settings.rows = static_cast<int>(n);
    }
    settings.crlf = options.has("crlf");
    return true;
}

// An explicit always or never is settled before the environment is looked at, so NO_COLOR matters
// only for automatic. An empty NO_COLOR counts as not set.
bool plainPipe(const PipeSettings& settings, bool terminalWithoutScreen) {
    switch (settings.colour) {
        case PipeColour::always: return false;
        case PipeColour::never: return true;
        case PipeColour::automatic: break;
    }
    const char* noColour = std::getenv("NO_COLOR");
    return (noColour != nullptr && *noColour != '\0') || terminalWithoutScreen;
}

int pageRows(const PipeSettings& settings) {
    // Zero stands for "not given"; readPipeSettings cannot store it, as it refuses values below
    // 24.
    if (settings.rows != 0) return settings.rows;
    for (int fd : {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO}) {
        winsize size{};
        // A terminal with fewer than 24 rows is passed over for the next descriptor, and one with
        // 1200 is cut to 1000.
        if (::isatty(fd) && ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row >= fewestRows)
            return size.ws_row > mostRows ? mostRows : size.ws_row;
    }
    return dosRows;
}
