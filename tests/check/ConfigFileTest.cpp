// The config file: what its subset of TOML reads and refuses (with the
// line), and how two directories' config files set the rules of their own
// files and the patterns of their walks, before the command line and
// unless --no-config.
#include <gtest/gtest.h>

#include <sstream>

#include "check/ConfigFile.h"
#include "tests/check/CheckRunner.h"
#include "tests/viewer/DisplayFiles.h"

namespace {
using Kind = check::RuleChange::Kind;

// Flattens the changes into one string so that a single comparison covers kind, value and order:
// "-" for disable, "+" for enable, "=" for what remains, here the severities, whose value is
// "id:severity". Each entry ends in a blank, so expected strings do too, and an empty list gives
// "".
std::string described(const std::vector<check::RuleChange>& changes) {
    std::string text;
    for (const check::RuleChange& c : changes)
        text += std::string(c.kind == Kind::disable ? "-" : c.kind == Kind::enable ? "+" : "=") + c.value + " ";
    return text;
}

TEST(ConfigFileTest, ReadsItsSubsetOfToml) {
    check::ConfigFile config;
    std::string problem;
    // The input mixes CR LF with bare LF, both quote styles, comments after values, an array over
    // several lines with a trailing comma, and blanks inside a table's brackets.
    ASSERT_TRUE(check::parseConfig("# settings\r\n[rules]\ndisable = [\"blink\", 'sauce',  # trailing\n  \"utf-8\",\n]\n"
                                   "enable=[]\n\n[ severity ]\nwide-line = \"warning\" # louder\n\"code-case\" = 'error'\n"
                                   "[files.\"OLD*.BBS\"]\ndisable = [\"code-case\"]\n[files.'x\\y']\nenable = [\"all\"]\n"
                                   "[walk]\nexclude = [\"old\", \"*.TMP\"]\ninclude = [\"*.TXT\"]\n",
                                   config, problem))
        << problem;
    // Changes stand in the order of the file, across tables. The empty enable array leaves no
    // entry, so no "+" appears.
    EXPECT_EQ(described(config.changes), "-blink -sauce -utf-8 =wide-line:warning =code-case:error ");
    // An ASSERT, because the lines below index files[0] and files[1] and would read past the end
    // of a shorter list.
    ASSERT_EQ(config.files.size(), 2u);
    EXPECT_EQ(config.files[0].pattern, "OLD*.BBS");
    EXPECT_EQ(described(config.files[0].changes), "-code-case ");
    // The file holds x\y in single quotes, where a backslash is an ordinary character. In double
    // quotes it starts an escape, which is why \q is refused in the next test.
    EXPECT_EQ(config.files[1].pattern, "x\\y");
    EXPECT_EQ(config.excludes, (std::vector<std::string>{"old", "*.TMP"}));
    EXPECT_EQ(config.includes, (std::vector<std::string>{"*.TXT"}));
}

TEST(ConfigFileTest, RefusesWhatItCannotTakeWithTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"disable = [\"x\"]\n", "1: a key before any table"},
        {"[rules]\ndisable = \"blink\"\n", "2: disable takes an array of rule ids"},
        {"[rules]\n\ncolour = [\"x\"]\n", "3: the key \"colour\" has no meaning here"},
        {"[paths]\n", ""},  // a table alone sets nothing
        {"[paths]\nx = 1\n", "2: no table [paths] is known"},
        {"[walk]\nskip = [\"x\"]\n", "2: the key \"skip\" has no meaning here"},
        {"[walk]\nexclude = \"*.TMP\"\n", "2: exclude takes an array of shell patterns"},
        {"[rules]\ndisable = [\"a\",\n\"b\"\n", "4: an array is not closed"},
        {"[rules]\ndisable = [\"a\" \"b\"]\n", "2: expected \",\" or \"]\" in an array"},
        {"[rules]\ndisable = [\"a\n", "2: a string ends at the line's end"},
        {"[rules]\ndisable = [\"a\"] x\n", "2: more after the value"},
        {"[severity]\nblink = [\"error\"]\n", "2: a severity is a string: note, warning or error"},
        {"[rules\n", "1: expected \"]\" after the key"},
        {"[rules]\nenable = [1]\n", "2: an array here holds strings only"},
        {"[rules]\nenable = \"\\q\"\n", "2: unknown escape \\q"},
    };
    for (const auto& [text, expected] : cases) {
        // Fresh for each case, so no setting or problem text carries over from the one before.
        check::ConfigFile config;
        std::string problem;
        EXPECT_EQ(check::parseConfig(text, config, problem), *expected == 0) << text;
        EXPECT_EQ(problem, expected) << text;
    }
}

class ConfigRunTest : public ::testing::Test {
protected:
    // The tests name their files by relative paths, so this has to exist before the first file is
    // written; as a fixture member it is built before the test body and destroyed after it.
    ScratchDirectory scratch;
};

// @cls@ is code-case (a warning), @9F@ blink (a note).
TEST_F(ConfigRunTest, EachDirectoryHasItsOwnSettings) {
    // writeFile opens a stream without checking it and makes no directories, so a missing one
    // would show only as absent findings.
    for (const char* directory : {"bbs/quiet/deeper", "bbs/loud"}) std::filesystem::create_directories(directory);
    for (const char* name : {"bbs/A.BBS", "bbs/quiet/deeper/B.BBS", "bbs/quiet/OLDMENU.BBS", "bbs/loud/C.BBS"})
        writeFile(name, "@cls@@9F@\r\n");
    // blink goes for everything under bbs/quiet, and OLDMENU.BBS loses code-case as well, so it
    // has no line in the first result.
    writeFile("bbs/quiet/.tintshow.toml", "[rules]\ndisable = [\"blink\"]\n[files.\"OLD*.BBS\"]\ndisable = [\"code-case\"]\n");
    writeFile("bbs/loud/.tintshow.toml", "[severity]\ncode-case = \"error\"\n");
    // Reduces each output line to file, severity and rule: "F:1:1: note: blink: text" becomes "F
    // note: blink". The file ends at the first colon and the rest starts after the first blank, so
    // paths here must contain neither.
    auto idsOf = [](const CheckResult& result) {
        std::string ids;
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);) {
            std::size_t start = line.find(' ') + 1;
            std::size_t end = line.find(':', line.find(':', start) + 1);
            ids += line.substr(0, line.find(':')) + " " + line.substr(start, end - start) + "\n";
        }
        return ids;
    };
    CheckResult result = checked(checking({"bbs"}));
    EXPECT_EQ(idsOf(result),
              "bbs/A.BBS warning: code-case\nbbs/A.BBS note: blink\n"
              "bbs/loud/C.BBS error: code-case\nbbs/loud/C.BBS note: blink\n"
              "bbs/quiet/deeper/B.BBS warning: code-case\n");
    EXPECT_EQ(result.status, check::statusFindings);

    // The command line comes after the config files.
    check::CheckOptions options = checking({"bbs/quiet"});
    // Enabling blink undoes only the [rules] entry. OLDMENU.BBS gets its note back, but code-case
    // stays off there through the [files] table.
    options.ruleChanges = {{Kind::enable, "blink"}};
    EXPECT_EQ(idsOf(checked(options)),
              "bbs/quiet/OLDMENU.BBS note: blink\nbbs/quiet/deeper/B.BBS warning: code-case\nbbs/quiet/deeper/B.BBS note: blink\n");

    // Assigning new options also drops the enabled blink of the previous run.
    options = checking({"bbs/loud"});
    options.useConfig = false;
    EXPECT_EQ(idsOf(checked(options)), "bbs/loud/C.BBS warning: code-case\nbbs/loud/C.BBS note: blink\n");
}

// A config file's [walk] patterns hold for the walk of its directory and
// those below, matched from its directory as [files] patterns are; each
// directory has those of its nearest config file.
TEST_F(ConfigRunTest, EachDirectoryWalksWithItsOwnPatterns) {
    for (const char* directory : {"bbs/one/old", "bbs/one/deeper", "bbs/two/old"}) std::filesystem::create_directories(directory);
    for (const char* name : {"bbs/TOP.BBS", "bbs/NOTES.TXT", "bbs/one/A.BBS", "bbs/one/NOTES.TXT", "bbs/one/old/B.BBS",
                             "bbs/one/deeper/C.BBS", "bbs/one/deeper/D.BBS", "bbs/two/E.BBS", "bbs/two/NOTES.TXT",
                             "bbs/two/old/F.BBS", "bbs/two/X.TMP"})
        writeFile(name, "@cls@\r\n");
    // "old" must affect bbs/one alone: bbs/two/old/F.BBS is still expected below, since bbs/two
    // has its own config file.
    writeFile("bbs/one/.tintshow.toml", "[walk]\nexclude = [\"old\", \"deeper/D.BBS\"]\ninclude = [\"*.TXT\"]\n");
    // An include adds names to the usual ones instead of replacing them, so E.BBS is checked
    // beside X.TMP.
    writeFile("bbs/two/.tintshow.toml", "[walk]\ninclude = [\"*.TMP\"]\n[rules]\ndisable = [\"blink\"]\n");
    // Gives one name per output line, so a file with two findings would appear twice; each file
    // here holds a single code to avoid that.
    auto filesOf = [](const CheckResult& result) {
        std::string names;
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);) names += line.substr(0, line.find(':')) + " ";
        return names;
    };
    check::CheckOptions options = checking({"bbs"});
    options.verbose = true;
    CheckResult result = checked(options);
    EXPECT_EQ(filesOf(result),
              "bbs/TOP.BBS bbs/one/A.BBS bbs/one/NOTES.TXT bbs/one/deeper/C.BBS bbs/two/E.BBS bbs/two/X.TMP "
              "bbs/two/old/F.BBS ");
    // The tally accounts for all 13 files: 11 written by the loop and 2 config files, as 7
    // checked, 4 with other names and 2 excluded (old/B.BBS and deeper/D.BBS).
    EXPECT_NE(result.err.find("checked 7 files; left out 4 with other names, 0 backups, 0 binaries, 2 excluded"),
              std::string::npos)
        << result.err;

    // (The other names: two NOTES.TXT and the config files.) Walked from
    // inside, the patterns are still matched from bbs/one.
    EXPECT_EQ(filesOf(checked(checking({"bbs/one/deeper"}))), "bbs/one/deeper/C.BBS ");
    // Without the config, both excluded files return and NOTES.TXT drops out, as its include is no
    // longer read.
    options = checking({"bbs/one"});
    options.useConfig = false;
    EXPECT_EQ(filesOf(checked(options)), "bbs/one/A.BBS bbs/one/deeper/C.BBS bbs/one/deeper/D.BBS bbs/one/old/B.BBS ");
}

// Two files share the bad config, so a message given per file would show up twice.
TEST_F(ConfigRunTest, ABadConfigFileFailsTheRunOnce) {
    std::filesystem::create_directory("d");
    writeFile("d/A.BBS", "@cls@\r\n");
    writeFile("d/B.BBS", "@cls@\r\n");
    writeFile("d/.tintshow.toml", "[rules]\ndisable = [\"no-such-rule\"]\n");
    CheckResult result = checked(checking({"d"}));
    EXPECT_EQ(result.status, check::statusFailure);
    std::string cwd = std::filesystem::current_path().string();
    // Comparing the whole stream is what proves the message comes once. It names the config by its
    // absolute path although the walk was given "d".
    EXPECT_EQ(result.err, "tintshow: " + cwd +
                              "/d/.tintshow.toml: no rule is called \"no-such-rule\" (tintshow --check --list-rules lists them)\n");
    // One finding for each file: the run still checks and reports both, even though its status is
    // failure.
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 2);
}
}  // namespace
