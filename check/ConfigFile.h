// The check's config file, .tintshow.toml, in a small subset of TOML:
// comments, [tables] (dotted, with "quoted" parts), key = value with a
// basic or literal string, true or false, an integer, or an array of
// strings (which may span lines). What it sets:
//
//   [rules]
//   disable = ["blink", "sauce"]
//   enable = ["wide-line"]
//   [severity]
//   wide-line = "warning"
//   [files."OLD*.BBS"]          # for the files a shell pattern matches
//   disable = ["code-case"]
//   [walk]                      # for directory walks under it
//   exclude = ["old", "*.TMP"]
//   include = ["*.TXT"]
//
// Patterns are matched against a file's (or a directory's) path from the
// config file's directory and against its name. Lines are counted from 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/CheckRun.h"

namespace check {

constexpr std::string_view configFileName = ".tintshow.toml";

struct ConfigFile {
    std::vector<RuleChange> changes;  // for every file under it
    struct FileRules {
        std::string pattern;
        std::vector<RuleChange> changes;
    };
    std::vector<FileRules> files;
    // Added to --exclude and --include in the directories it holds for.
    std::vector<std::string> excludes;
    std::vector<std::string> includes;
};

// Reads the text of a config file; false with `problem` ("LINE: reason")
// at the first thing it cannot take.
bool parseConfig(std::string_view text, ConfigFile& config, std::string& problem);

}  // namespace check
