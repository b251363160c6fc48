// The manual page and the bash completion against --help: every option in
// all three, the page clean under both roff linters, and the completion's
// answers in bash itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "codes/DialectTable.h"
#include "doc/ManualPage.h"
#include "viewer/ProgramVersion.h"

namespace {
namespace fs = std::filesystem;

// Holds the help text, the manual page and the bash completion against each other and against the
// dialect table, running the built program, the roff linters and bash as child processes. Command
// lines are built with quoted(), go through run(), and their output is searched as text. For the
// completion, complete() writes a small script into a temporary directory of sample files and
// reads back what the completion function answered. Options come from --help and dialects from the
// table, so an entry added there is looked for in the other places too.
struct CommandResult {
    int status;
    std::string output;  // standard output and standard error together
};

// Runs the command through the shell. The status is the exit code, or -1 when the pipe could not
// be opened or the command did not exit normally, so -1 matches no exit code a test expects.
CommandResult run(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return {-1, "popen failed"};
    std::string output;
    char buffer[4096];
    // The pipe is read to its end before pclose waits for the command; a command with much output
    // could otherwise not finish writing.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// A file that cannot be opened gives an empty string, so the searches in the tests fail instead of
// this throwing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Single-quoted for the shell.
std::string quoted(const std::string& text) {
    // A single quote cannot be escaped inside single quotes, so each one closes the string, adds
    // an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Collects one capture group of every match, 0 being the whole match. Repeated matches fall
// together in the set. The iterator keeps a pointer to the pattern, which is fine for a temporary
// argument since it lives until the call returns.
std::set<std::string> matches(const std::string& text, const std::regex& pattern, int group = 0) {
    std::set<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        found.insert((*it)[group].str());
    return found;
}

TEST(Docs, EveryOptionOfHelpIsInTheManualPageAndTheCompletion) {
    CommandResult help = run(quoted(TINTSHOW_BINARY) + " --help");
    ASSERT_EQ(help.status, 0) << help.output;
    std::string manual = readFile(TINTSHOW_MANUAL_PAGE);
    std::string completion = readFile(TINTSHOW_COMPLETION);

    // The option column of --help: "  -h, --help" or "      --version".
    std::set<std::string> options =
        matches(help.output, std::regex(R"(\n  (?:-[a-zA-Z0-9], |    )--([a-z0-9-]+))"), 1);
    // Group 1 leaves out the dashes: the line "  -h, --help" gives "h" here and "help" above.
    std::set<std::string> shorts = matches(help.output, std::regex(R"(\n  -([a-zA-Z0-9]), --)"), 1);
    // Without these two checks a change in the layout of --help could leave the sets empty, and
    // the loops below would pass without comparing anything.
    ASSERT_GE(options.size(), 2u) << help.output;
    ASSERT_FALSE(shorts.empty()) << help.output;

    // The words the completion offers after a dash: its one word list of options.
    std::set<std::string> offered = matches(completion, std::regex("compgen -W \"(--[^\"]*)\""), 1);
    // The pattern takes only a word list that starts with two dashes. A second, different list
    // would make the set larger than one, and the test would no longer know which to read.
    ASSERT_EQ(offered.size(), 1u) << completion;
    std::istringstream wordList(*offered.begin());
    std::set<std::string> words;
    // Options that take a value are offered with their equals sign, so "--format=" is cut to
    // "--format"; a word without one is kept whole, as find then gives npos.
    for (std::string word; wordList >> word;) words.insert(word.substr(0, word.find('=')));

    for (const std::string& name : options) {
        // The page spells each dash as \-, so "--follow" is searched as \-\-follow. The font codes
        // around it in the search make the whole name match, not just the start of a longer
        // option.
        std::string roffName = std::regex_replace("--" + name, std::regex("-"), "\\-");
        EXPECT_NE(manual.find("\\fB" + roffName + "\\fR"), std::string::npos) << "--" << name << " not in the manual page";
        EXPECT_TRUE(words.count("--" + name)) << "--" << name << " not in the completion";
    }
    for (const std::string& letter : shorts) {
        EXPECT_NE(manual.find("\\fB\\-" + letter + "\\fR"), std::string::npos) << "-" << letter;
        EXPECT_TRUE(words.count("-" + letter)) << "-" << letter;
    }
    // The keys of --help as well.
    for (std::string key : {"C", "S", "N", "P", "Q", "Esc"})
        EXPECT_NE(manual.find(".B " + key + "\n"), std::string::npos) << key;
}

TEST(Docs, ManualPageLintsClean) {
    // With -z groff prints no page, so anything either command writes is a complaint. The output
    // is checked beside the status because a warning need not change the exit code.
    for (std::string command : {"groff -ww -man -z", "mandoc -T lint -W warning"}) {
        CommandResult lint = run(command + " " + quoted(TINTSHOW_MANUAL_PAGE));
        EXPECT_EQ(lint.status, 0) << command << "\n" << lint.output;
        EXPECT_EQ(lint.output, "") << command;
    }
}

TEST(Docs, TemplateMarkersAndGroupBlocks) {
    // A small template in place of the real page: the markers are filled in, and the group's text
    // stays while its two marker lines go.
    std::string page = manualPage(".TH T 1 \"@DATE@\"\n@SYNOPSIS@\n.\\\" if-group check\nchecking @VERSION@\n.\\\" end-group\n");
    EXPECT_EQ(page.substr(0, page.find('\n')), ".TH T 1 \"" TINTSHOW_RELEASE_DATE "\"");
    EXPECT_NE(page.find("\\fBtintshow\\fR \\fIPATTERN\\fR [/NO]\n"), std::string::npos) << page;
    EXPECT_NE(page.find("checking 1."), std::string::npos) << page;
    EXPECT_EQ(page.find("if-group"), std::string::npos) << page;
    // A group name that is not known and a group that is never closed both throw, so a mistake in
    // the template cannot pass unnoticed into the page.
    EXPECT_THROW(manualPage(".\\\" if-group nonsense\n.\\\" end-group\n"), std::runtime_error);
    EXPECT_THROW(manualPage(".\\\" if-group check\n"), std::runtime_error);
}

// COMPREPLY for the words after "tintshow", the last being completed, in dir.
std::vector<std::string> complete(const std::vector<std::string>& words, const fs::path& dir) {
    std::string script = "source " + quoted(TINTSHOW_COMPLETION) + " && cd " + quoted(dir.string()) +
                         " && COMP_WORDS=(tintshow";
    // Quoting keeps each word one array element, even an empty one or one with wildcards, which
    // bash would otherwise drop or expand.
    for (const std::string& word : words) script += " " + quoted(word);
    // The program's name is element 0, so the count of words is the index of the last one: for
    // "--check" and "A" it is 2, which is "A". The semicolon lets printf run whatever status the
    // function returns.
    script += ") && COMP_CWORD=" + std::to_string(words.size()) +
              " && _tintshow 2>/dev/null; printf '%s\\n' \"${COMPREPLY[@]}\"";
    std::ofstream(dir / "complete.sh") << script;
    CommandResult result = run("bash --norc --noprofile " + quoted((dir / "complete.sh").string()));
    std::vector<std::string> reply;
    std::istringstream lines(result.output);
    // With no answers printf still prints one blank line; skipping blank lines turns that into an
    // empty list.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) reply.push_back(line);
    // The order is by byte, capitals first, so expected lists must be written that way:
    // "Mixed.Bbs" comes before "art.ans".
    std::sort(reply.begin(), reply.end());
    return reply;
}

TEST(Docs, CompletionOffersOptionsAndDisplayFilesAndLeavesPatternsAlone) {
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    fs::path dir = fs::temp_directory_path() / ("tintshow-completion-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sub");
    // notes.txt is there to be left out: the case with an empty word expects the other four and
    // the directory, but not it.
    for (const char* name : {"A.BBS", "b.bbs", "notes.txt", "Mixed.Bbs", "art.ans"}) std::ofstream(dir / name) << "x";

    using Words = std::vector<std::string>;
    // Each case pairs the words typed after the program's name with the sorted answers expected
    // for the last of them.
    const std::pair<Words, Words> cases[] = {
        {{"--ch"}, {"--check"}},
        {{"--fo"}, {"--follow", "--font=", "--format="}},
        {{""}, {"A.BBS", "Mixed.Bbs", "art.ans", "b.bbs", "sub"}},  // display files and directories, any case
        {{"--check", "A"}, {"A.BBS"}},
        {{"'*.B"}, {}},                                  // a quoted pattern
        {{"\"A"}, {}},                                   //
        {{"*.BBS"}, {}},                                 // wildcards are the program's
        {{"--jobs", ""}, {}},                            // a number: nothing to offer
        {{"--format", "=", ""}, {"github", "json", "sarif", "text"}},  // bash splits "--format=" at the '='
        {{"--export", "h"}, {"html"}},                   // an option's own choices
        {{"--dialect", "=", "p"}, {"pcboard", "pipe"}},   // the dialects' own names
        {{"--to", "c"}, {"ctrl-a"}},                     //
        {{"'*.BBS'", "/n"}, {"/NO"}},                    // the DOS form's switch, any case
        {{"/NO"}, {"/NO"}},                              //
    };
    for (const auto& [words, expected] : cases) EXPECT_EQ(complete(words, dir), expected) << words.back();
    // A lone dash brings up the option list; only two of its entries are looked for, so a new
    // option does not break this check.
    Words dashes = complete({"-"}, dir);
    EXPECT_TRUE(std::count(dashes.begin(), dashes.end(), "-h") && std::count(dashes.begin(), dashes.end(), "--help"));
    fs::remove_all(dir);
}

// Words joined as a sentence lists them, `last` before the last one.
std::string joined(const std::vector<std::string>& words, const std::string& between, const std::string& last) {
    std::string text;
    // The first word gets nothing before it and the final one gets `last`: a, b, c with ", " and "
    // or " give "a, b or c". A single word stands alone.
    for (std::size_t i = 0; i < words.size(); ++i) text += (i == 0 ? "" : i + 1 == words.size() ? last : between) + words[i];
    return text;
}

// Every place that lists or tells dialects apart reads the dialect table:
// the option texts of --help and the manual page, the completion's names
// and file patterns, the names --check and --convert take (in any case),
// the dialect an extension gives. A row added to the table shows up in each.
TEST(Docs, EveryListOfDialectsIsTheDialectTable) {
    // All three lists keep the order of the table, because the texts searched for below are joined
    // from them in that order.
    std::vector<std::string> names, otherLines, extensions;
    for (const codes::DialectRow& row : codes::dialectTable) {
        // What the lists ask of a row's layout and texts holds of its functions.
        EXPECT_EQ(row.scanner != nullptr, row.layout == codes::DialectLayout::lines) << row.name;
        EXPECT_EQ(row.writer != nullptr, row.layout != codes::DialectLayout::recognised) << row.name;
        EXPECT_EQ(row.codeAt != nullptr, !row.codeRule.empty()) << row.name;
        // Only a dialect with a writer is a name the options take; a row that is merely recognised
        // has none.
        if (row.writer != nullptr) names.emplace_back(row.name);
        if (row.layout == codes::DialectLayout::lines && row.dialect != codes::Dialect::wildcat) otherLines.emplace_back(row.name);
        std::istringstream words{std::string(row.extensions)};
        for (std::string extension; words >> extension;) {
            extensions.push_back(extension);
            EXPECT_EQ(codes::dialectOfExtension("dir/NAME" + extension), row.dialect) << extension;
        }
    }
    ASSERT_GE(names.size(), 5u);
    std::string list = "(" + joined(names, ", ", ", ") + ")";

    // --help wraps its lines; its words are compared with one blank between.
    std::string help = std::regex_replace(run(quoted(TINTSHOW_BINARY) + " --help").output, std::regex("\\s+"), " ");
    EXPECT_NE(help.find("read the files as DIALECT " + list), std::string::npos) << help;
    EXPECT_NE(help.find("the dialect to write " + list), std::string::npos) << help;
    std::string manual = std::regex_replace(readFile(TINTSHOW_MANUAL_PAGE), std::regex("\\s+"), " ");
    // The names and phrases are escaped as the page writes them, so "ctrl-a" is looked for as
    // ctrl\-a.
    auto roff = [](const std::string& text) { return std::regex_replace(text, std::regex("-"), "\\-"); };
    EXPECT_NE(manual.find(roff(list)), std::string::npos);
    EXPECT_NE(manual.find(roff("A " + joined(otherLines, ", ", " or ") + " file is checked")), std::string::npos);
    EXPECT_NE(manual.find(roff("(" + joined(extensions, ", ", ", ") + ", in any case)")), std::string::npos);
    for (const codes::DialectRow& row : codes::dialectTable)
        EXPECT_NE(manual.find(".TP 10 .B " + roff(std::string(row.name)) + " "), std::string::npos) << row.name;

    fs::path dir = fs::temp_directory_path() / ("tintshow-dialects-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // complete() returns sorted answers, so a sorted copy is compared; `names` itself must stay in
    // table order for the refusal text below.
    std::vector<std::string> sortedNames = names, files;
    std::sort(sortedNames.begin(), sortedNames.end());
    for (std::string option : {"--dialect", "--to", "--from"})
        EXPECT_EQ(complete({option, ""}, dir), sortedNames) << option;
    for (const std::string& extension : extensions) {
        files.push_back("f" + extension);
        std::ofstream(dir / files.back()) << "x\r\n";
    }
    // This extension must not be offered by the completion. The file is also the input for the
    // runs below, which name its dialect outright.
    std::ofstream(dir / "other.txt") << "x\r\n";
    std::sort(files.begin(), files.end());
    EXPECT_EQ(complete({""}, dir), files);

    std::string program = quoted(TINTSHOW_BINARY);
    std::string input = quoted((dir / "other.txt").string());
    for (const std::string& name : names) {
        std::string upper = name;
        // The parameter is unsigned char because toupper is undefined for negative values other
        // than EOF.
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        for (const std::string& spelling : std::vector<std::string>{name, upper}) {
            std::string out = quoted((dir / "out").string());
            CommandResult convert = run(program + " --convert --to=" + spelling + " --from=" + spelling + " -o " + out + " " + input);
            EXPECT_EQ(convert.status, 0) << spelling << ": " << convert.output;
            CommandResult check = run(program + " --check --dialect=" + spelling + " " + input);
            // Only status 2 is ruled out, the one an unknown dialect name gives below; this test
            // does not care what else the check reports.
            EXPECT_NE(check.status, 2) << spelling << ": " << check.output;
        }
    }
    std::string refusal = "is no dialect; the dialects are " + joined(names, ", ", ", ");
    for (const std::string& how : std::vector<std::string>{" --convert --to=renegade " + input, " --check --dialect=renegade " + input}) {
        CommandResult refused = run(program + how);
        EXPECT_EQ(refused.status, 2) << how;
        EXPECT_NE(refused.output.find(refusal), std::string::npos) << refused.output;
    }
    // --check reads a file of another dialect's extension as that dialect.
    for (const codes::DialectExtension& extension : codes::dialectExtensions) {
        // Wildcat is left out because the message is expected for the other dialects only. The
        // rest use the "f" files made above, so the directory has to stay until this loop is done.
        if (extension.dialect == codes::Dialect::wildcat) continue;
        CommandResult check = run(program + " --check " + quoted((dir / ("f" + std::string(extension.text))).string()));
        EXPECT_NE(check.output.find("read as " + std::string(codes::dialectName(extension.dialect))), std::string::npos)
            << extension.text << ": " << check.output;
    }
    fs::remove_all(dir);
}

}  // namespace
