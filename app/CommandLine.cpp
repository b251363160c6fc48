// The argument text formed from the host's command line, with the
// recognition of a pattern that the shell has already expanded.
#include "app/CommandLine.h"

#include <dirent.h>
#include <sys/stat.h>

#include "codes/DialectTable.h"
#include "platform/host/LetterCase.h"

namespace {
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isSwitchWord(std::string_view word) {
    if (word.size() < 2 || word[0] != '/' || (word[1] != 'N' && word[1] != 'n')) return false;
    for (char c : word.substr(1))
        if (!isLetter(c)) return false;
    return true;
}

// One argument: the pattern in it and a switch glued to its end.
struct Word {
    std::string pattern;    // as given, "/" not yet converted
    std::string switchText;
};

Word splitWord(const std::string& argument) {
    if (isSwitchWord(argument)) return {{}, argument};
    std::size_t slash = argument.rfind('/');
    if (slash != std::string::npos && slash > 0 && isSwitchWord(std::string_view(argument).substr(slash)))
        return {argument.substr(0, slash), argument.substr(slash)};
    return {argument, {}};
}

std::string withBackslashes(std::string text) {
    for (char& c : text)
        if (c == '/') c = '\\';
    return text;
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string_view directoryOf(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

std::string upperExtension(std::string_view name) {
    std::size_t dot = name.rfind('.');
    return upperCaseLetters(dot == std::string_view::npos || dot == 0 ? std::string_view{} : name.substr(dot + 1));
}

// The pattern that stands for the expanded names: their directory
// and the pattern that covers them all.
std::string coveringPattern(std::string_view directory, const std::vector<std::string>& names) {
    std::string ext = upperExtension(names.front());
    for (const std::string& name : names)
        if (upperExtension(name) != ext) ext.clear();
    return withBackslashes(std::string(directory)) + (ext.empty() ? "*.*" : "*." + ext);
}

bool isFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// A directory whose name has no extension (a DOS pattern never lists such
// a directory), or any directory named with a "/" at its end: its display
// files, by a dialect's own extension in any case. Gives the directory with
// its "/", or nothing.
std::string directoryListed(std::string directory, std::vector<std::string>& names) {
    struct stat st;
    std::size_t base = directory.find_last_of('/', directory.size() > 1 ? directory.size() - 2 : 0);
    std::string_view last = std::string_view(directory).substr(base == std::string::npos ? 0 : base + 1);
    if (stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || (!directory.ends_with('/') && last.find('.') != std::string_view::npos))
        return {};
    if (!directory.ends_with('/')) directory += '/';
    DIR* entries = ::opendir(directory.c_str());
    if (entries == nullptr) return {};
    while (const dirent* entry = ::readdir(entries)) {
        std::string name = entry->d_name;
        std::string extension = "." + upperExtension(name);
        for (const codes::DialectExtension& known : codes::dialectExtensions)
            if (known.text == extension) names.push_back(name);
    }
    ::closedir(entries);
    return names.empty() ? std::string() : directory;
}

// Two or more names of existing entries in one directory: what a shell
// hands over after expanding a pattern. Gives the host names, or nothing;
// nothing too when one of them is a directory with display files to list.
std::vector<std::string> expandedNames(const std::vector<Word>& words) {
    std::vector<std::string> names;
    std::string_view directory;
    for (const Word& word : words) {
        if (word.pattern.empty()) continue;
        std::string_view dir = directoryOf(word.pattern);
        if (names.empty()) directory = dir;
        if (dir != directory || word.pattern.size() == dir.size() || !exists(word.pattern)) return {};
        if (std::vector<std::string> listed; !directoryListed(word.pattern, listed).empty()) return {};
        names.push_back(word.pattern.substr(dir.size()));
    }
    if (names.size() < 2) return {};
    return names;
}

// A directory given alone: see directoryListed.
std::string listedDirectory(const std::vector<Word>& words, std::vector<std::string>& names) {
    const Word* only = nullptr;
    for (const Word& word : words) {
        if (word.pattern.empty()) continue;
        if (only != nullptr) return {};
        only = &word;
    }
    if (only == nullptr) return {};
    return directoryListed(only->pattern, names);
}

// Several path arguments, each listed as it would be alone; consecutive
// names of existing files in one directory are listed together, as one
// directory's expanded names are, so that a shell's expansion of a large
// directory reads that directory once.
std::vector<PathArgument> pathArgumentsOf(const std::vector<Word>& words) {
    std::vector<PathArgument> arguments;
    std::string runDirectory;  // the directory of the run of file names at the end of `arguments`
    bool inRun = false;
    for (const Word& word : words) {
        if (word.pattern.empty()) continue;
        std::vector<std::string> names;
        if (std::string directory = directoryListed(word.pattern, names); !directory.empty()) {
            arguments.push_back({coveringPattern(directory, names), std::move(names)});
            inRun = false;
            continue;
        }
        std::string directory(directoryOf(word.pattern));
        bool file = word.pattern.size() > directory.size() && word.pattern.find_first_of("*?") == std::string::npos && isFile(word.pattern);
        if (file && inRun && directory == runDirectory) {
            arguments.back().shellNames.push_back(word.pattern.substr(directory.size()));
            arguments.back().filePattern = coveringPattern(directory, arguments.back().shellNames);
            continue;
        }
        if (file) {
            // Named by itself until another name of its directory joins it.
            arguments.push_back({withBackslashes(word.pattern), {word.pattern.substr(directory.size())}});
        } else {
            arguments.push_back({withBackslashes(word.pattern), {}});
        }
        inRun = file;
        runDirectory = directory;
    }
    return arguments;
}

void appendWord(std::string& text, std::string_view word) {
    if (!text.empty()) text += ' ';
    text += word;
}
}  // namespace

CommandLine formCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    std::vector<Word> words;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded) {
            if (argument == "--") {
                optionsEnded = true;
                continue;
            }
            if (argument == "-h" || argument == "--help" || argument == "--version") {
                line.action = argument == "--version" ? CommandAction::version : CommandAction::help;
                return line;
            }
        }
        words.push_back(splitWord(argument));
    }
    line.shellNames = expandedNames(words);
    if (std::string directory = listedDirectory(words, line.shellNames); !directory.empty()) {
        // Listed as a search of the directory lists its files: in the keyed order.
        for (const Word& word : words)
            appendWord(line.argumentText, word.pattern.empty() ? word.switchText
                                                               : coveringPattern(directory, line.shellNames) + word.switchText);
        return line;
    }
    // A switch glued to one of the expanded names still counts.
    std::string gluedSwitches;
    for (const Word& word : words)
        if (!word.pattern.empty()) gluedSwitches += word.switchText;
    // Several paths: as the driver reads a command line, nothing after the
    // switch counts ("*.BBS /NO X" shows *.BBS), a leading switch aside.
    std::vector<Word> paths;
    std::string pathSwitches;
    for (const Word& word : words) {
        if (!word.pattern.empty()) paths.push_back(word);
        pathSwitches += word.switchText;
        if (!word.switchText.empty() && &word != &words.front()) break;
    }
    if (line.shellNames.empty() && paths.size() >= 2) {
        line.pathArguments = pathArgumentsOf(paths);
        for (const PathArgument& argument : line.pathArguments) appendWord(line.pathsText, argument.filePattern);
        if (!pathSwitches.empty()) appendWord(line.pathsText, pathSwitches);
    }
    bool patternWritten = false;
    for (const Word& word : words) {
        if (word.pattern.empty()) {
            appendWord(line.argumentText, word.switchText);
        } else if (line.shellNames.empty()) {
            appendWord(line.argumentText, withBackslashes(word.pattern) + word.switchText);
        } else if (!patternWritten) {
            appendWord(line.argumentText, coveringPattern(directoryOf(word.pattern), line.shellNames) + gluedSwitches);
            patternWritten = true;
        }
    }
    return line;
}

CommandLine formCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return formCommandLine(arguments);
}
