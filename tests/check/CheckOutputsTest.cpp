// What a run reports and how: the rule switches and --fail-on, the rule
// listing, and the json, github and sarif forms.
#include <gtest/gtest.h>

#include <regex.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "check/Report.h"
#include "check/RuleTable.h"
#include "codes/DialectTable.h"
#include "tests/check/CheckRunner.h"
#include "tests/viewer/DisplayFiles.h"

namespace {
using check::RuleChange;
using Kind = check::RuleChange::Kind;

// gtest builds a new fixture object for each TEST_F, so a test has a ScratchDirectory of its own,
// made before the body writes its sample file and destroyed after the last expectation.
class CheckOutputsTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;
};

// @cls@ is a warning, @9F@ a note.
const std::string sample = "@cls@ @9F@x\r\n";

// The same two findings are run through each set of switches. The ids show what was reported, the
// status shows whether anything left reaches failOn.
TEST_F(CheckOutputsTest, RuleSwitchesAndTheFailLevel) {
    writeFile("S.BBS", sample);
    struct Case {
        const char* what;
        std::vector<RuleChange> changes;
        check::Severity failOn;
        int status;
        std::vector<std::string> ids;  // with their severities, in order
    };
    // The two lists stay in file order whatever the severities: raising blink to error still
    // leaves it second, since @9F@ stands at column 7 and @cls@ at column 1. In "lowered" both
    // findings are notes, so failing on warnings gives status 0.
    const Case cases[] = {
        {"defaults", {}, check::Severity::error, 0, {"warning code-case", "note blink"}},
        {"fail on warnings", {}, check::Severity::warning, 1, {"warning code-case", "note blink"}},
        {"fail on notes", {}, check::Severity::note, 1, {"warning code-case", "note blink"}},
        {"disabled", {{Kind::disable, "code-case"}}, check::Severity::warning, 0, {"note blink"}},
        {"all off, one on", {{Kind::disable, "all"}, {Kind::enable, "blink"}}, check::Severity::note, 1, {"note blink"}},
        {"raised", {{Kind::severity, "blink:error"}}, check::Severity::error, 1, {"warning code-case", "error blink"}},
        {"lowered", {{Kind::severity, "code-case:note"}}, check::Severity::warning, 0, {"note code-case", "note blink"}},
    };
    for (const Case& c : cases) {
        check::CheckOptions options = checking({"S.BBS"});
        options.ruleChanges = c.changes;
        options.failOn = c.failOn;
        CheckResult result = checked(options);
        std::vector<std::string> ids;
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);) {
            // Takes the severity and id out of a text line. In "S.BBS:1:1: warning: code-case:
            // ..." the ":1:" is at 5, so the search from 8 finds ": " at 9 and the severity starts
            // at 11. The next ": " is at 18, and the id runs from 20 up to the colon at 29.
            std::size_t severity = line.find(": ", line.find(":1:") + 3) + 2;
            std::size_t id = line.find(": ", severity);
            ids.push_back(line.substr(severity, id - severity) + " " + line.substr(id + 2, line.find(':', id + 2) - id - 2));
        }
        EXPECT_EQ(ids, c.ids) << c.what;
        EXPECT_EQ(result.status, c.status) << c.what;
    }
}

// A bad switch stops the run before it reports: the output stays empty although the file has
// findings. "blink:fatal" pairs a known rule with an unknown level, the other two name unknown
// rules.
TEST_F(CheckOutputsTest, UnknownRulesAndLevelsFailTheRun) {
    writeFile("S.BBS", sample);
    for (RuleChange change : {RuleChange{Kind::disable, "code-cases"}, RuleChange{Kind::severity, "blink:fatal"},
                              RuleChange{Kind::severity, "nope:note"}}) {
        check::CheckOptions options = checking({"S.BBS"});
        options.ruleChanges = {change};
        CheckResult result = checked(options);
        EXPECT_EQ(result.status, check::statusFailure) << change.value;
        EXPECT_EQ(result.out, "");
        // The error text must name the rule as given. The part before the colon is looked for,
        // "blink" for "blink:fatal"; without a colon, find gives npos and substr keeps the whole
        // value.
        EXPECT_NE(result.err.find(change.value.substr(0, change.value.find(':'))), std::string::npos) << result.err;
    }
}

TEST_F(CheckOutputsTest, TheRuleListingNamesEveryRuleOnce) {
    std::string text = check::ruleListing(false);
    std::string json = check::ruleListing(true);
    std::set<std::string> ids;
    std::istringstream jsonLines(json);
    for (std::string line; std::getline(jsonLines, line);) {
        nlohmann::json row = nlohmann::json::parse(line);
        // insert gives false in second for an id already in the set, so a rule listed twice fails
        // here.
        EXPECT_TRUE(ids.insert(row["id"]).second) << row["id"];
        EXPECT_TRUE(check::severityNamed(row["severity"].get<std::string>()).has_value());
        EXPECT_FALSE(row["description"].get<std::string>().empty());
    }
    // Since the ids are distinct, an equal count also shows that no row of the table is left out.
    EXPECT_EQ(ids.size(), check::ruleTable().size());
    // The run of blanks is part of the match, so a change to the listing's column widths has to be
    // made here too.
    EXPECT_NE(text.find("code-case        warning a code in lower or mixed case"), std::string::npos) << text;
    EXPECT_NE(text.find("[fix]"), std::string::npos);
}

TEST_F(CheckOutputsTest, JsonLinesCarryVersionEndsAndFixes) {
    // @1f@ fills bytes 3 to 6. Offsets count from 0 and columns from 1, and both ends point just
    // past the code: columns 4 to 8, offsets 3 to 7.
    writeFile("J.BBS", "ab @1f@\r\n");
    check::CheckOptions options = checking({"J.BBS"});
    options.format = check::Format::json;
    CheckResult result = checked(options);
    // parse throws on anything but blanks after the first value, so this also requires that the
    // file gives a single finding. A missing key reads as null below and fails its comparison.
    nlohmann::json line = nlohmann::json::parse(result.out);
    EXPECT_EQ(line["version"], 2);
    EXPECT_EQ(line["id"], "colour-digits");
    EXPECT_EQ(line["column"], 4);
    EXPECT_EQ(line["endColumn"], 8);
    EXPECT_EQ(line["offset"], 3);
    EXPECT_EQ(line["endOffset"], 7);
    EXPECT_EQ(line["screenColumn"], 4);
    EXPECT_EQ(line["fix"]["replacement"], "@1F@");
    EXPECT_EQ(line["fix"]["offset"], 3);
}

TEST_F(CheckOutputsTest, GithubAnnotationsEscapeTheirSeparators) {
    // No severity is passed in, yet the line must start with "::warning", the level code-case has
    // by default.
    check::Finding f = check::findingAt("a,b:c.BBS", 2, 3, "code-case", "50% off\nnow");
    f.endLine = 2;
    f.endColumn = 8;
    // Comma and colon separate the properties of a workflow command, so in the file name they
    // become %2C and %3A. The message must stay on one line, so its newline becomes %0A, and its
    // own percent sign becomes %25 to keep it from reading as an escape.
    EXPECT_EQ(check::githubLine(f),
              "::warning file=a%2Cb%3Ac.BBS,line=2,col=3,endLine=2,endColumn=8,title=code-case::50%25 off%0Anow");
    f.severity = check::Severity::note;
    // GitHub's word for a note is "notice". rfind with position 0 tests for a prefix.
    EXPECT_EQ(check::githubLine(f).rfind("::notice ", 0), 0u);
}

// The properties SARIF 2.1.0 requires of the objects written (no validator
// is packaged, so they are checked one by one against the schema's
// "required" lists).
TEST_F(CheckOutputsTest, SarifHasWhatTheSchemaRequires) {
    // The name has a blank and a letter outside ASCII so that the uri has to be percent-encoded:
    // the letter's UTF-8 bytes give %C3%A4, the blank %20.
    writeFile("ä b.BBS", "@cls@\r\n@8F@\r\n");
    check::CheckOptions options = checking({"ä b.BBS"});
    options.format = check::Format::sarif;
    options.toolVersion = "9.9";
    CheckResult result = checked(options);
    ASSERT_EQ(result.status, 0) << result.err;
    nlohmann::json log = nlohmann::json::parse(result.out);
    EXPECT_EQ(log["version"], "2.1.0");
    ASSERT_EQ(log["runs"].size(), 1u);
    const nlohmann::json& run = log["runs"][0];
    EXPECT_EQ(run["tool"]["driver"]["name"], "tintshow");
    const nlohmann::json& rules = run["tool"]["driver"]["rules"];
    // An ASSERT, because the results below index into this array by their ruleIndex.
    ASSERT_EQ(rules.size(), check::ruleTable().size());
    for (const nlohmann::json& rule : rules) EXPECT_TRUE(rule.contains("id") && rule["shortDescription"].contains("text"));
    ASSERT_EQ(run["results"].size(), 2u);
    for (const nlohmann::json& r : run["results"]) {
        EXPECT_TRUE(r["message"].contains("text"));
        // The index and the id of a result must point at the same rule, so reordering one list
        // without the other fails here.
        EXPECT_EQ(rules[r["ruleIndex"].get<std::size_t>()]["id"], r["ruleId"]);
        const nlohmann::json& location = r["locations"][0]["physicalLocation"];
        EXPECT_EQ(location["artifactLocation"]["uri"], "%C3%A4%20b.BBS");
        EXPECT_GE(location["region"]["startLine"].get<int>(), 1);
        std::set<std::string> levels{"none", "note", "warning", "error"};
        EXPECT_TRUE(levels.count(r["level"].get<std::string>()));
    }
    const nlohmann::json& fix = run["results"][0]["fixes"][0];
    EXPECT_TRUE(fix["description"].contains("text"));
    const nlohmann::json& replacement = fix["artifactChanges"][0]["replacements"][0];
    EXPECT_EQ(replacement["deletedRegion"]["byteOffset"], 0);
    EXPECT_EQ(replacement["deletedRegion"]["byteLength"], 5);
    EXPECT_EQ(replacement["insertedContent"]["text"], "@CLS@");
}
}  // namespace

namespace {
// The rule ids that the dialect table gives other dialects' codes are rows
// of the rule table, so they can be listed, switched off and described.
TEST(RuleTableTest, HoldsTheDialectTablesRules) {
    for (const codes::DialectRow& row : codes::dialectTable) {
        if (!row.codeRule.empty()) {
            EXPECT_NE(check::findRule(row.codeRule), nullptr) << row.codeRule;
        }
    }
    // Ids looked up by name, since the loop above reaches just those that a dialect row holds.
    for (std::string_view id : {"dialect", "dialect-loss", "wildcat-code", "unknown-code", "full-row", "too-large"})
        EXPECT_NE(check::findRule(id), nullptr) << id;
}
}  // namespace

namespace {
// The problem matcher in the package's documentation reads the text form.
TEST(ProblemMatcherTest, ReadsTheTextForm) {
    std::ifstream in(TINTSHOW_SOURCE_DIR "/doc/tintshow-problem-matcher.json");
    nlohmann::json matcher = nlohmann::json::parse(in);
    const nlohmann::json& pattern = matcher["problemMatcher"][0]["pattern"][0];
    // Written in the part of the syntax that POSIX extended expressions and
    // JavaScript's share, so regcomp reads it as a runner would.
    regex_t line;
    // Must stop the test on failure: regexec may not be given an expression that did not compile.
    ASSERT_EQ(::regcomp(&line, pattern["regexp"].get<std::string>().c_str(), REG_EXTENDED), 0);
    // The path has a blank and the message has ": " twice, so an expression that splits at the
    // wrong blank or colon gives wrong groups.
    check::Finding f = check::findingAt("dir/A B.BBS", 12, 7, "code-case", "@cls@ is shown as written: see: this");
    std::string text = check::textLine(f);
    // Entry 0 is the whole match, which leaves six for the groups read below.
    regmatch_t match[7];
    ASSERT_EQ(::regexec(&line, text.c_str(), 7, match, 0), 0) << text;
    ::regfree(&line);
    // The matcher file gives the group number for each name. The offsets in match refer to text,
    // not to the compiled expression, so they can be read after regfree.
    auto group = [&](const char* name) {
        const regmatch_t& m = match[pattern[name].get<int>()];
        return text.substr(static_cast<std::size_t>(m.rm_so), static_cast<std::size_t>(m.rm_eo - m.rm_so));
    };
    EXPECT_EQ(group("file"), "dir/A B.BBS");
    EXPECT_EQ(group("line"), "12");
    EXPECT_EQ(group("column"), "7");
    EXPECT_EQ(group("severity"), "warning");
    EXPECT_EQ(group("code"), "code-case");
    EXPECT_EQ(group("message"), "@cls@ is shown as written: see: this");
}
}  // namespace
