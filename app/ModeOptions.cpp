// The shared parts of the modes' command lines.
#include "app/ModeOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "text/SafeText.h"

void say(const std::string& text) { std::fprintf(stderr, "tintshow: %s\n", safeText(text).c_str()); }

// Always gives 2, so a mode can report the option and leave in one return statement.
int optionMisplaced(std::string_view option, std::string_view needs) {
    say("--" + std::string(option) + " works only with " + std::string(needs) + " (tintshow --help lists the options)");
    return 2;
}

bool readMaxPages(const ParsedOptions& options, int& maxPages) {
    std::optional<std::string> value = options.value("max-pages");
    if (!value) return true;
    char* end = nullptr;
    // strtol sets errno when the number is out of range but never clears it, so an older error
    // would look like a bad number.
    errno = 0;
    long pages = std::strtol(value->c_str(), &end, 10);
    // An empty value needs its own test, because `end` then points at the closing null as after a
    // full number. The upper bound keeps the cast to int below from losing digits.
    if (value->empty() || *end != '\0' || errno != 0 || pages < 1 || pages > 1'000'000'000) {
        say("--max-pages=" + *value + ": the limit is a whole number of screens from 1");
        return false;
    }
    maxPages = static_cast<int>(pages);
    return true;
}

// With no path arguments the source keeps its single-pattern text. Otherwise text and list are
// replaced together, since both describe the same paths.
void listEachArgument(PageSource& source, const CommandLine& commandLine) {
    if (commandLine.pathArguments.empty()) return;
    source.argumentText = commandLine.pathsText;
    source.pathArguments = commandLine.pathArguments;
}
