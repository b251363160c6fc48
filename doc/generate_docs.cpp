// Writes the build's generated documents: `generate_docs manual TEMPLATE OUT`
// the manual page, `generate_docs completion OUT` the bash completion.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "doc/Completion.h"
#include "doc/ManualPage.h"

namespace {
// Turns the command line into one generated file: main picks the mode, obtains the complete text
// and hands it to writeFile. Failures travel as exceptions to main's handler and give status 1,
// while a wrong command line gives 2.
bool writeFile(const char* path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Flushing here brings a late write error, such as a full disk, into the result; the
    // destructor would drop it.
    return static_cast<bool>(out.flush());
}
}  // namespace

int main(int argc, char** argv) {
    try {
        std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "manual" && argc == 4) {
            std::ifstream in(argv[2], std::ios::binary);
            if (!in) throw std::runtime_error(std::string("cannot read ") + argv[2]);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The page is built before writeFile opens OUT, so a template error leaves an existing
            // file untouched.
            if (!writeFile(argv[3], manualPage(text))) throw std::runtime_error(std::string("cannot write ") + argv[3]);
            return 0;
        }
        if (mode == "completion" && argc == 3) {
            if (!writeFile(argv[2], bashCompletion())) throw std::runtime_error(std::string("cannot write ") + argv[2]);
            return 0;
        }
        std::fputs("usage: generate_docs manual TEMPLATE OUT | completion OUT\n", stderr);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "generate_docs: %s\n", e.what());
        return 1;
    }
}
