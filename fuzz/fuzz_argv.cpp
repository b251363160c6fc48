// Fuzzes the command line: the input is the arguments after the program's
// name, separated by NUL bytes. Besides not crashing, the option parser must
// give the same reading twice (no state left between scans), keep every
// argument after a closing "--" as an operand, and never put a control byte into a
// line it has for standard error; the DOS form must take any arguments.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/Options.h"
#include "fuzz/FuzzHost.h"

using fuzzing::require;

namespace {
bool showable(std::string_view line) {
    for (char c : line) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

std::vector<std::string> argumentsOf(std::string_view input) {
    std::vector<std::string> arguments;
    for (;;) {
        std::size_t nul = input.find('\0');
        arguments.emplace_back(input.substr(0, nul));
        if (nul == std::string_view::npos || arguments.size() >= 64) return arguments;
        input.remove_prefix(nul + 1);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    std::vector<std::string> arguments = argumentsOf({reinterpret_cast<const char*>(data), size});
    if (!hasOptions(arguments)) {
        CommandLine line = formCommandLine(arguments);
        require(line.argumentText.size() <= size + arguments.size());
        return 0;
    }
    std::string error;
    std::optional<ParsedOptions> first = parseOptions(arguments, error);
    std::string secondError;
    std::optional<ParsedOptions> second = parseOptions(arguments, secondError);
    require(first.has_value() == second.has_value() && error == secondError);
    if (!first) {
        require(!error.empty() && showable(error));
        return 0;
    }
    require(first->given == second->given && first->operands == second->operands);
    for (const std::string& warning : first->warnings) require(showable(warning));
    // A "--" after a whole command line ends the options: what follows is an operand.
    std::vector<std::string> ended = arguments;
    ended.insert(ended.end(), {"--", "--check"});
    std::optional<ParsedOptions> third = parseOptions(ended, error);
    require(third && third->given == first->given);
    std::vector<std::string> plain = first->operands, marked = first->operands;
    plain.push_back("--check");
    marked.insert(marked.end(), {"--", "--check"});
    require(third->operands == plain || third->operands == marked);
    return 0;
}
