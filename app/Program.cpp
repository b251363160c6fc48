// The command line of tintshow and of tintshow-export, read and run. A
// command line without options is the DOS form, read as the DOS program read
// it; long options choose the other modes. Help and version need no
// terminal; the viewer runs inside the terminal session, which gives the
// terminal back on every way out, and runGuarded catches whatever might get
// past it.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"

#include "app/CheckCommand.h"
#include "app/CommandLine.h"
#include "app/Help.h"
#include "app/LastDefence.h"
#include "app/Options.h"
#include "app/PipeOptions.h"
#include "app/HelperLaunch.h"
#include "app/ModeOptions.h"
#include "app/StandardInput.h"
#include "app/ViewerAfterword.h"
#include "export/ExportRun.h"
#include "art/ArtInfo.h"
#include "platform/terminal/LocaleCharset.h"
#include "platform/terminal/TerminalCapabilities.h"
#include "convert/ConvertCommand.h"
#include "convert/ViewerDialects.h"
#include "platform/terminal/TerminalSession.h"
#include "viewer/Driver.h"
#include "viewer/LinePace.h"
#include "viewer/ViewerSession.h"
#include "viewer/WatchSession.h"
#include "text/SafeText.h"

namespace {
// `text` on standard output, flushed: 0, or 2 with the reason said.
int printed(const std::string& text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return 0;
    say(std::string("cannot write standard output: ") + (errno != 0 ? std::strerror(errno) : "write failed"));
    return 2;
}

int convertCommand(const ParsedOptions& options) {
    if (options.operands.size() != 1 || !options.has("to")) {
        say("--convert needs --to=DIALECT and one input file (tintshow --help lists the options)");
        return 2;
    }
    return runConvert(ConvertRequest{options.operands[0], *options.value("to"), options.value("from"), options.value("output")},
                      stdout, stderr);
}

// A terminal that cannot move its cursor (TERM=dumb, a printing terminal)
// has no screen to draw on; it gets the pages as a pipe does, in plain text.
bool terminalWithoutScreen() {
    return ::isatty(STDOUT_FILENO) && !capabilitiesFromEnvironment().movesCursor;
}

// A terminal that takes 24-bit colour could show the VGA's own colours.
bool paletteCouldBeVga() {
    const char* noColour = std::getenv("NO_COLOR");
    return capabilitiesFromEnvironment().directColour && (noColour == nullptr || *noColour == '\0');
}

// True when the pages go to standard output as text instead of the viewer.
bool pagesAsText() { return !::isatty(STDOUT_FILENO) || terminalWithoutScreen(); }

// Without a terminal on standard output the pages go there as text: ANSI,
// or plain text by --color, NO_COLOR or a terminal that cannot take escape
// sequences (plainPipe); in CP437 bytes where the viewer would send them
// (--cp437 or a CP437 locale); pages of --rows or the terminal's rows.
int runPipeMode(const CommandLine& commandLine, const DialectReader& dialects, bool statusRow, bool whole, bool cp437Bytes,
                int maxPages, const PipeSettings& pipe) {
    ExportRequest request;
    request.source = PageSource{commandLine.argumentText, commandLine.shellNames, statusRow, whole, dialects};
    listEachArgument(request.source, commandLine);
    request.source.maxPages = maxPages;
    request.source.rows = pageRows(pipe);
    request.format = plainPipe(pipe, terminalWithoutScreen()) ? ExportFormat::txt : ExportFormat::ansi;
    request.glyphs = cp437Bytes ? GlyphEncoding::cp437 : GlyphEncoding::utf8;
    request.crlfLineEnds = pipe.crlf;
    return runPipe(request, stdout, stderr);
}

// Input piped into the program leaves the keys to the terminal that shows
// the pages, as a pager does; false, with the reason told, when that
// terminal cannot be opened.
bool keysFromTheTerminal() {
    if (::isatty(STDIN_FILENO)) return true;
    const char* name = ::ttyname(STDOUT_FILENO);
    int fd = name ? ::open(name, O_RDWR | O_NOCTTY) : -1;
    if (fd < 0 || ::dup2(fd, STDIN_FILENO) < 0) {
        say(std::string("standard input is not a terminal and the keys cannot be read from ") + (name ? name : "the terminal") +
            ": " + std::strerror(errno));
        return false;
    }
    ::close(fd);
    return true;
}

// A locale whose character set is CP437 says the terminal shows CP437 itself.
FrameOptions withLocale(FrameOptions frames) {
    if (cp437LocaleFromEnvironment()) frames.cp437Bytes = true;
    return frames;
}

int runView(const CommandLine& commandLine, const DialectReader& dialects = {}, bool statusRow = true,
            bool whole = false, const ViewSettings& settings = {}, FrameOptions frames = {},
            int maxPages = defaultMaxPages, const PipeSettings& pipe = {}) {
    switch (commandLine.action) {
        case CommandAction::help: return printed(helpText());
        case CommandAction::version: return printed(std::string(versionLine) + "\n");
        case CommandAction::run:
            break;
    }
    if (pagesAsText())
        return runPipeMode(commandLine, dialects, statusRow, whole, withLocale(frames).cp437Bytes, maxPages, pipe);
    if (!keysFromTheTerminal()) return 0;
    ViewerOutcome outcome;
    runInTerminal(
        [&](Host& host) {
            auto session = std::make_unique<ViewerSession>(host, dialects);
            try {
                if (commandLine.pathArguments.empty())
                    runViewer(*session, commandLine.argumentText, commandLine.shellNames, settings);
                else
                    runViewerOfArguments(*session, commandLine.pathsText, commandLine.pathArguments, settings);
            } catch (const ProgramEnd&) {
                outcome = outcomeOf(*session);
                throw;
            }
            outcome = outcomeOf(*session);
        },
        withLocale(frames));
    // Said once the terminal is given back; the status stays 0, as the DOS
    // program's was on every way out.
    std::vector<std::string> afterword = commandLine.pathArguments.empty()
                                             ? std::vector<std::string>{viewerAfterword(outcome, commandLine.argumentText)}
                                             : argumentsAfterword(outcome, commandLine.pathArguments);
    std::erase(afterword, std::string{});
    if (!afterword.empty()) {
        for (const std::string& line : afterword) say(line);
    } else if (outcome.ended && !settings.quiet && frames.palette != Palette::vga && paletteCouldBeVga()) {
        // Once a run: the theme of a terminal often repaints its 16 colours.
        say("the colours were the terminal's own 16, which its theme may have made unlike the VGA's; "
            "--palette=vga shows the VGA's exact colours (--quiet leaves this out)");
    }
    return 0;
}

// --info FILE: the file's name, then what art::describeArt says of it.
int showInfo(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        say(path + ": cannot be read: " + std::strerror(errno));
        return 2;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::printf("%s\n%s", safeText(path).c_str(), art::describeArt(path, bytes.str()).c_str());
    return 0;
}

// The settings of the viewing options; false with `error` set on a mistake.
bool readViewSettings(const ParsedOptions& options, ViewSettings& settings, std::string& error) {
    settings.quick = options.has("quick");
    settings.quiet = options.has("quiet");
    if (std::optional<std::string> baud = options.value("baud")) {
        char* end = nullptr;
        long speed = std::strtol(baud->c_str(), &end, 10);
        if (baud->empty() || *end != '\0' || speed < slowestBaud || speed > fastestBaud) {
            error = "option --baud takes a speed from 300 to 115200, not " + *baud;
            return false;
        }
        settings.baud = static_cast<int>(speed);
    }
    return true;
}

// How the terminal shows colours and characters (the parser has checked
// the palette's name).
FrameOptions readFrameOptions(const ParsedOptions& options) {
    FrameOptions frames;
    frames.brightBackgrounds = options.has("ice");
    frames.cp437Bytes = options.has("cp437");
    if (options.value("palette") == "vga") frames.palette = Palette::vga;
    return frames;
}

// One file, shown again at each save; beside it only the switch of the DOS
// form may stand.
int runWatchMode(const std::string& file, const ParsedOptions& options, const DialectReader& dialects,
                 ViewSettings settings, const FrameOptions& frames) {
    for (const std::string& operand : options.operands) {
        if (operand.size() >= 2 && operand[0] == '/' && (operand[1] == 'N' || operand[1] == 'n')) {
            settings.substitution = false;
            continue;
        }
        say("--watch shows one file; " + operand + " is one too many");
        return 2;
    }
    if (file.empty() || file.find_first_of("*?") != std::string::npos) {
        say("--watch takes the name of one file, not " + (file.empty() ? std::string("an empty one") : "the pattern " + file));
        return 2;
    }
    if (pagesAsText()) {
        say("--watch needs a terminal that shows a screen");
        return 2;
    }
    if (!keysFromTheTerminal()) return 2;
    // Ctrl-C is how a watch ends: status 130, as for any program it stops.
    return runInTerminal(
        [&](Host& host) {
            auto session = std::make_unique<ViewerSession>(host, dialects);
            runWatching(*session, file, settings);
        },
        withLocale(frames));
}

int runProgram(int argc, char** argv, const ProgramModes& modes) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // "-" as a file to show (never as the value of an option, such as -o -).
    StandardInputFile standardInput;
    std::string error;
    if (!hasOptions(arguments)) {
        if (!standardInput.take(arguments, error)) {
            say(error);
            return 2;
        }
        return runView(formCommandLine(arguments), viewerDialectReader(std::nullopt));
    }

    std::optional<ParsedOptions> options = parseOptions(arguments, error);
    if (!options) {
        say(error + " (tintshow --help lists the options)");
        return 2;
    }
    // Before anything is read or said, so that the other program reads
    // standard input and says the warnings itself.
    if (modes.handOver && options->has("export")) return modes.handOver(argv, "--export");
    if (modes.handOver && options->has("list-fonts")) return modes.handOver(argv, "--list-fonts");
    if (!options->has("check") && !options->has("convert") && !options->has("serve") &&
        !standardInput.take(options->operands, error)) {
        say(error);
        return 2;
    }
    for (const std::string& warning : options->warnings) say(warning);
    if (options->has("help")) return runView(CommandLine{CommandAction::help, {}, {}, {}, {}});
    if (options->has("version")) return runView(CommandLine{CommandAction::version, {}, {}, {}, {}});
    if (options->has("list-fonts")) return modes.listFonts();
    if (std::optional<std::string> info = options->value("info")) return showInfo(*info);
    std::optional<codes::Dialect> dialect;
    if (std::optional<std::string> name = options->value("dialect")) {
        dialect = codes::dialectNamed(*name);
        if (!dialect) {
            say("--dialect=" + *name + " is no dialect; the dialects are " + codes::dialectNames());
            return 2;
        }
    }
    DialectReader dialects = viewerDialectReader(dialect, options->has("ice"));
    for (std::string_view viewOnly : {"baud", "watch"}) {
        for (std::string_view mode : {"check", "convert", "export"}) {
            if (options->has(viewOnly) && options->has(mode)) return optionMisplaced(viewOnly, "the viewer");
        }
    }
    // Each mode that is not the viewer takes the parsed options here.
    if (options->has("check")) return runCheckCommand(*options);
    if (options->has("serve")) return launchServer(argv);
    if (options->has("convert")) return convertCommand(*options);

    // The viewer and the export: the operands are the DOS form's pattern and switch.
    std::vector<std::string> dosArguments{"--"};
    dosArguments.insert(dosArguments.end(), options->operands.begin(), options->operands.end());
    CommandLine dosForm = formCommandLine(dosArguments);
    if (options->has("export")) return modes.exportMode(*options, dosForm, dialects);
    for (std::string_view exportOnly : {"output", "9dot", "pages", "aspect", "scale", "24bit", "font"}) {
        if (options->has(exportOnly)) return optionMisplaced(exportOnly, "--export");
    }
    FrameOptions frames = readFrameOptions(*options);
    bool pipe = pagesAsText();
    for (std::string_view pageOption : {"no-status", "whole", "max-pages"}) {
        if (options->has(pageOption) && !pipe) return optionMisplaced(pageOption, "--export or a pipe");
    }
    // --color may stand in a command that also runs in a terminal (an
    // alias); the page's rows and line ends are a pipe's alone.
    for (std::string_view pipeOption : {"rows", "crlf"}) {
        if (options->has(pipeOption) && !pipe) return optionMisplaced(pipeOption, "a pipe");
    }
    PipeSettings pipeSettings;
    if (!readPipeSettings(*options, pipeSettings, error)) {
        say(error);
        return 2;
    }
    ViewSettings settings;
    if (!readViewSettings(*options, settings, error)) {
        say(error);
        return 2;
    }
    int maxPages = defaultMaxPages;
    if (!readMaxPages(*options, maxPages)) return 2;
    if (std::optional<std::string> watched = options->value("watch"))
        return runWatchMode(*watched, *options, dialects, settings, frames);
    return runView(dosForm, dialects, !options->has("no-status"), options->has("whole"), settings, frames, maxPages,
                   pipeSettings);
}
}  // namespace

int programMain(int argc, char** argv, const ProgramModes& modes) {
    // The DOS form ends with 0 on every path, the modes of the long options with 2 on a failure.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    int failed = hasOptions(arguments) ? 2 : 0;
    int status = runGuarded([&] { return runProgram(argc, argv, modes); }, failed);
    // What is still buffered for standard output goes now, and a failure is said.
    errno = 0;
    if (std::fclose(stdout) != 0 && errno != EPIPE) {
        say(std::string("cannot write standard output: ") + (errno != 0 ? std::strerror(errno) : "write failed"));
        return status != 0 ? status : failed;
    }
    return status;
}
