// The long options: which command lines are the DOS form, what getopt_long
// makes of the others, and the help text made from the same table.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/Help.h"
#include "app/OptionTable.h"
#include "app/Options.h"

namespace {
using Strings = std::vector<std::string>;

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
}

TEST(Options, MistakesNameTheOption) {
    const std::pair<Strings, const char*> cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--bogus=1"}, "unknown option --bogus"},
        {{"-Z"}, "unknown option -Z"},
        {{"--format"}, "option --format needs a value"},
        {{"-j"}, "option -j needs a value"},
        {{"--check=yes"}, "option --check takes no value"},
    };
    for (const auto& [arguments, message] : cases) {
        std::string error;
        EXPECT_FALSE(parseOptions(arguments, error)) << arguments[0];
        EXPECT_EQ(error, message);
    }
}

TEST(Options, HelpListsEveryOptionAndKey) {
    std::string help = helpText();
    EXPECT_EQ(help.substr(0, help.find('\n')), " Calling Syntax is:  TINTSHOW [filespec] [/NO]");
    for (const OptionRow& row : optionTable()) EXPECT_NE(help.find("--" + std::string(row.name)), std::string::npos) << row.name;
    for (const KeyRow& row : keyRows) EXPECT_NE(help.find(std::string(row.meaning)), std::string::npos) << row.key;
}

// The program itself: a mistake goes to standard error with status 2 and
// never starts the screen session.
TEST(Options, ProgramRefusesAnUnknownOption) {
    std::string command = std::string(TINTSHOW_BINARY) + " --bogus 2>&1 </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(output, "tintshow: unknown option --bogus (tintshow --help lists the options)\n");
}
}  // namespace
