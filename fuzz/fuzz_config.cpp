// Fuzzes the reader of the check's config file: any bytes are read or
// refused with a line number inside the text, never a crash, and what is
// read holds only rule changes with the values as written.
//
// Input: the bytes of a .tintshow.toml.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "check/ConfigFile.h"
#include "fuzz/FuzzHost.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    check::ConfigFile config;
    std::string problem;
    if (!check::parseConfig(text, config, problem)) {
        std::size_t lines = 1;
        for (char c : text) lines += c == '\n';
        int line = std::stoi(problem);
        require(line >= 1 && static_cast<std::size_t>(line) <= lines);
        require(problem.find(": ") != std::string::npos);
        return 0;
    }
    for (const check::ConfigFile::FileRules& rules : config.files)
        for (const check::RuleChange& change : rules.changes) require(change.kind != check::RuleChange::Kind::severity);
    return 0;
}
