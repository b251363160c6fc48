// The long options: which command lines are the DOS form, what getopt_long
// makes of the others, and the help text made from the same table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/Help.h"
#include "app/LastDefence.h"
#include "app/OptionTable.h"
#include "app/Options.h"
#include "export/ExportFormat.h"
#include "tests/files/TempDir.h"

namespace {
using Strings = std::vector<std::string>;

// Tests the options at two levels: hasOptions, parseOptions and the help text are called directly,
// while refusals made by the whole program are checked by running its binary through a shell. Most
// tests walk a table of arguments and expected results, so a new case is one more row. The run
// helper joins both output streams, so the program tests compare the complete output together with
// the exit status.
TEST(Options, OnlyDashedArgumentsBeforeTheEndMarkerAreOptions) {
    const std::pair<Strings, bool> cases[] = {
        {{"*.BBS", "/NO"}, false},     // the DOS form
        {{"-"}, false},                // a lone dash is a name
        {{"--", "--check"}, false},    // names after the end marker
        {{"*.BBS", "--check"}, true},  //
        {{"-j4", "x"}, true},          //
        {{"-h"}, true},                //
    };
    for (const auto& [arguments, expected] : cases) EXPECT_EQ(hasOptions(arguments), expected) << arguments[0];
}

TEST(Options, ParsesValuesAndOperandsInAnyOrder) {
    std::string error;
    auto parsed = parseOptions({"MENU.BBS", "--check", "-j", "3", "--format=json", "/NO", "--", "--strict"}, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_TRUE(parsed->has("check"));
    EXPECT_FALSE(parsed->has("strict"));
    EXPECT_EQ(parsed->value("jobs"), "3");
    EXPECT_EQ(parsed->value("format"), "json");
    EXPECT_EQ(parsed->operands, (Strings{"MENU.BBS", "/NO", "--strict"}));

    auto last = parseOptions({"--format=text", "--format", "json", "-j2"}, error);
    ASSERT_TRUE(last) << error;
    EXPECT_EQ(last->value("format"), "json");  // the last one counts
    EXPECT_EQ(last->value("jobs"), "2");

    // Choices in any letter case, handed on as the table spells them.
    auto upper = parseOptions({"--export=PNG", "--palette", "Vga", "--format=JSON"}, error);
    ASSERT_TRUE(upper) << error;
    EXPECT_EQ(upper->value("export"), "png");
    EXPECT_EQ(upper->value("palette"), "vga");
    EXPECT_EQ(upper->value("format"), "json");
}

TEST(Options, MistakesNameTheOption) {
    const std::pair<Strings, const char*> cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--bogus=1"}, "unknown option --bogus"},
        {{"-Z"}, "unknown option -Z"},
        {{"--format"}, "option --format needs a value"},
        {{"-j"}, "option -j needs a value"},
        {{"--check=yes"}, "option --check takes no value"},
        {{"--format=xml"}, "option --format takes text, json, github or sarif, not xml"},
        {{"--export="}, "option --export needs a value: txt, ansi, html, png or gallery"},
        {{"--palette", "JSON"}, "option --palette takes terminal or vga, not JSON"},
        {{"--co", "X.BBS"}, "option --co is ambiguous: it could be --color, --convert"},
        {{"--wh=1"}, "option --whole takes no value"},  // one option begins so: it is that one
    };
    for (const auto& [arguments, message] : cases) {
        std::string error;
        EXPECT_FALSE(parseOptions(arguments, error)) << arguments[0];
        EXPECT_EQ(error, message);
    }
}

// A glob the shell expanded to names beginning with "-": told, and "--"
// makes them names; a mistake's line never carries a control byte.
TEST(Options, ArgumentsThatAreAlsoFileNamesAreTold) {
    TempDir dir;
    dir.file("-o.BBS");
    dir.file("--help");
    std::string here = std::filesystem::current_path();
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    std::string error;
    auto parsed = parseOptions({"--export=txt", "-o.BBS", "MENU.BBS"}, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->value("output"), ".BBS");
    EXPECT_EQ(parsed->warnings, (Strings{"-o.BBS is read as an option, though a file has that name; put -- before the names to show it"}));
    auto ended = parseOptions({"--export=txt", "--", "-o.BBS", "--help"}, error);
    ASSERT_TRUE(ended) << error;
    EXPECT_TRUE(ended->warnings.empty());
    EXPECT_EQ(ended->operands, (Strings{"-o.BBS", "--help"}));
    EXPECT_FALSE(parseOptions({"--hel\x1b[2J", "--help"}, error));
    EXPECT_EQ(error, "unknown option --hel^[[2J; --help is also the name of a file: put -- before the names to show it");
    ASSERT_EQ(chdir(here.c_str()), 0);
}

TEST(Options, HelpListsEveryOptionAndKey) {
    std::string help = helpText();
    // The first line is compared whole, with its leading space.
    EXPECT_EQ(help.substr(0, help.find('\n')), " Calling Syntax is:  TINTSHOW [filespec] [/NO]");
    // Walks the same tables the program uses, so an option or key added there but absent from the
    // help fails here.
    for (const OptionRow& row : optionTable()) EXPECT_NE(help.find("--" + std::string(row.name)), std::string::npos) << row.name;
    for (const KeyRow& row : keyRows) EXPECT_NE(help.find(std::string(row.meaning)), std::string::npos) << row.key;
    std::istringstream lines(help);
    // The limit counts bytes, so a character outside ASCII uses up more than one of the 79.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

// --help and the manual page name the choices in the help line, and the
// modes know every word the parser lets through.
TEST(Options, ChoicesAreNamedInTheirHelpAndKnownToTheirMode) {
    for (const OptionRow& row : optionTable()) {
        for (std::string_view choice : choicesOf(row))
            EXPECT_NE(row.help.find(choice), std::string_view::npos) << row.name << ": " << choice;
    }
    const OptionRow* exportRow = findOption("export");
    ASSERT_NE(exportRow, nullptr);
    for (std::string_view choice : choicesOf(*exportRow))
        EXPECT_TRUE(exportFormatNamed(choice) || choice == "gallery") << choice;
}

// The program itself: a mistake goes to standard error with status 2 and
// never starts the screen session.
// Standard error and the exit status of the program for these arguments.
std::pair<std::string, int> run(const std::string& arguments) {
    // Standard error joins standard output in the pipe, so stray normal output would break the
    // comparison too. Input comes from /dev/null, so the program cannot wait for a key. The shell
    // parses the arguments, so patterns need quotes to arrive unexpanded.
    std::string command = std::string(TINTSHOW_BINARY) + " " + arguments + " 2>&1 </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    // The status -1 matches no expected 2, so a failed start fails the test.
    if (pipe == nullptr) return {"popen failed", -1};
    std::string output;
    // A line longer than 255 characters arrives in several pieces, which the loop joins again.
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // Waits for the program to end; the result is a wait status, from which WEXITSTATUS takes the
    // exit code.
    int status = pclose(pipe);
    return {output, WEXITSTATUS(status)};
}

// The expected text includes the hint about --help and the final newline.
TEST(Options, ProgramRefusesAnUnknownOption) {
    EXPECT_EQ(run("--bogus"), (std::pair<std::string, int>{
                                  "tintshow: unknown option --bogus (tintshow --help lists the options)\n", 2}));
}

// The speeds 299 and 115201 lie one step outside either end of the range, and 24OO is spelled with
// two letters O, so a number followed by other characters must be refused whole. The last case has
// a valid speed and is refused for being combined with --check.
TEST(Options, ProgramRefusesViewingOptionsItCannotHonour) {
    const std::pair<const char*, const char*> cases[] = {
        {"--baud=299 X.BBS", "tintshow: option --baud takes a speed from 300 to 115200, not 299\n"},
        {"--baud=115201 X.BBS", "tintshow: option --baud takes a speed from 300 to 115200, not 115201\n"},
        {"--baud=24OO X.BBS", "tintshow: option --baud takes a speed from 300 to 115200, not 24OO\n"},
        {"--watch X.BBS Y.BBS", "tintshow: --watch shows one file; Y.BBS is one too many\n"},
        {"--watch X.BBS", "tintshow: --watch needs a terminal that shows a screen\n"},  // output is a pipe
        {"--watch=", "tintshow: --watch takes the name of one file, not an empty one\n"},
        {"--watch '*.BBS'", "tintshow: --watch takes the name of one file, not the pattern *.BBS\n"},
        {"--baud=2400 --check X.BBS",
         "tintshow: --baud works only with the viewer (tintshow --help lists the options)\n"},
    };
    for (const auto& [arguments, message] : cases) EXPECT_EQ(run(arguments), (std::pair<std::string, int>{message, 2}));
}

// A missing target and a second input file share one message. In the last case --to is good, so
// the refusal has to come from --from, which the message names.
TEST(Options, ProgramRefusesDialectsItDoesNotKnowAndAConversionWithoutItsParts) {
    const std::pair<const char*, const char*> cases[] = {
        {"--dialect=renegade X.BBS",
         "tintshow: --dialect=renegade is no dialect; the dialects are wildcat, pcboard, pipe, ctrl-a, ansi\n"},
        {"--convert X.BBS", "tintshow: --convert needs --to=DIALECT and one input file (tintshow --help lists the options)\n"},
        {"--convert --to=pipe X.BBS Y.BBS",
         "tintshow: --convert needs --to=DIALECT and one input file (tintshow --help lists the options)\n"},
        {"--convert --to=pipe --from=wwiv X.BBS",
         "tintshow: --from=wwiv is no dialect; the dialects are wildcat, pcboard, pipe, ctrl-a, ansi\n"},
    };
    for (const auto& [arguments, message] : cases) EXPECT_EQ(run(arguments), (std::pair<std::string, int>{message, 2}));
}
}  // namespace

namespace {
// What got past everything: said without its control bytes, and the
// status the form of the command line asks for (0 for the DOS form).
TEST(LastDefence, AnUnexpectedFailureIsSaidSafelyWithTheStatusOfTheForm) {
    for (int status : {0, 2}) {
        std::FILE* captured = std::tmpfile();
        int saved = ::dup(2);
        ::dup2(::fileno(captured), 2);
        int got = runGuarded([]() -> int { throw std::runtime_error("bad name \x1b]0;x\x07"); }, status);
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        EXPECT_EQ(got, status);
        std::rewind(captured);
        char line[128] = {};
        ASSERT_NE(std::fgets(line, sizeof line, captured), nullptr);
        std::fclose(captured);
        EXPECT_STREQ(line, "tintshow: unexpected failure: bad name ^[]0;x^G\n");
    }
}
}  // namespace
