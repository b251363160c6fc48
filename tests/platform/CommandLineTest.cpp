// The argument text formed from the host's arguments: the switch, the
// separators, help and version, and patterns the shell already expanded.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "tests/files/TempDir.h"

namespace {
using Strings = std::vector<std::string>;

struct TextCase {
    Strings arguments;
    const char* text;
};

const TextCase textCases[] = {
    {{}, ""},                                                             // the syntax text follows
    {{"*.bbs"}, "*.bbs"},                                                 //
    {{"*.bbs", "/no"}, "*.bbs /no"},                                      // the switch as a word
    {{"*.BBS/NOW"}, "*.BBS/NOW"},                                         // glued to the pattern
    {{"display/*.bbs/No"}, "display\\*.bbs/No"},                          //
    {{"*.BBS", "/NO", "X"}, "*.BBS /NO X"},                               // the driver drops all after /N
    {{"/NO"}, "/NO"},                                                     // the driver's rules decide
    {{"/home/nick/display/*.bbs"}, "\\home\\nick\\display\\*.bbs"},       // never the switch
    {{"/home/nick/*.bbs", "/no"}, "\\home\\nick\\*.bbs /no"},             //
    {{"/nick/x.bbs"}, "\\nick\\x.bbs"},                                   // not letters only
    {{"/n1"}, "\\n1"},                                                    //
    {{"/x", "/NO"}, "\\x /NO"},                                           // only /N words
    {{"..\\*.COM"}, "..\\*.COM"},                                         //
    {{"C:*.BBS"}, "C:*.BBS"},                                             //
    {{"A.BBS B.BBS"}, "A.BBS B.BBS"},                                     // quoted: the bad-filename exit
    {{"nothere1.bbs", "nothere2.bbs"}, "nothere1.bbs nothere2.bbs"},      // not existing files
    {{"A,B"}, "A,B"},                                                     //
    {{"--", "-h"}, "-h"},                                                 // no more options after --
};

TEST(CommandLine, FormsTheArgumentText) {
    for (const TextCase& c : textCases) {
        CommandLine line = formCommandLine(c.arguments);
        EXPECT_EQ(line.action, CommandAction::run) << c.text;
        EXPECT_EQ(line.argumentText, c.text);
        EXPECT_TRUE(line.shellNames.empty()) << c.text;
    }
}

TEST(CommandLine, HelpAndVersion) {
    EXPECT_EQ(formCommandLine(Strings{"-h"}).action, CommandAction::help);
    EXPECT_EQ(formCommandLine(Strings{"*.bbs", "--help"}).action, CommandAction::help);
    EXPECT_EQ(formCommandLine(Strings{"--version", "-h"}).action, CommandAction::version);
    // --version and the banner show the same version.
    EXPECT_NE(bannerLines[1].find(std::string(versionLine) + " "), std::string_view::npos);

    const char* argv[] = {"tintshow", "*.bbs", "/NO"};
    EXPECT_EQ(formCommandLine(3, argv).argumentText, "*.bbs /NO");
}

TEST(CommandLine, RecognisesNamesTheShellExpanded) {
    TempDir dir;
    dir.file("a.bbs");
    dir.file("b.Bbs");
    dir.file("c.txt");
    dir.directory("sub");
    dir.file("sub/d.bbs");
    std::string dos = dir.dos("");

    struct Case {
        Strings arguments;
        std::string text;
        Strings names;
    };
    const Case cases[] = {
        {{dir.at("a.bbs"), dir.at("b.Bbs")}, dos + "\\*.BBS", {"a.bbs", "b.Bbs"}},
        {{dir.at("a.bbs"), dir.at("c.txt"), "/no"}, dos + "\\*.* /no", {"a.bbs", "c.txt"}},
        {{"/NO", dir.at("a.bbs"), dir.at("b.Bbs")}, "/NO " + dos + "\\*.BBS", {"a.bbs", "b.Bbs"}},
        {{dir.at("a.bbs"), dir.at("b.Bbs/NO")}, dos + "\\*.BBS/NO", {"a.bbs", "b.Bbs"}},
        {{dir.at("a.bbs")}, dos + "\\a.bbs", {}},                                  // one name: a search
        {{dir.at("a.bbs"), dir.at("missing.bbs")}, dos + "\\a.bbs " + dos + "\\missing.bbs", {}},
        {{dir.at("a.bbs"), dir.at("sub/d.bbs")}, dos + "\\a.bbs " + dos + "\\sub\\d.bbs", {}},  // two directories
    };
    for (const Case& c : cases) {
        CommandLine line = formCommandLine(c.arguments);
        EXPECT_EQ(line.argumentText, c.text);
        EXPECT_EQ(line.shellNames, c.names) << c.text;
    }

    // Relative names in the current directory give a pattern without one.
    std::string home = std::filesystem::current_path();
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    CommandLine line = formCommandLine(Strings{"a.bbs", "b.Bbs"});
    ASSERT_EQ(chdir(home.c_str()), 0);
    EXPECT_EQ(line.argumentText, "*.BBS");
    EXPECT_EQ(line.shellNames, (Strings{"a.bbs", "b.Bbs"}));
}
}  // namespace

namespace {
// Several paths: each argument in its order, a run of names in one
// directory taken together, a directory as its display files, and
// nothing after the switch, as the driver reads it.
TEST(CommandLine, TakesSeveralPathsInTheirOrder) {
    TempDir dir;
    dir.directory("a");
    dir.file("a/x.bbs");
    dir.file("a/y.bbs");
    dir.directory("b");
    dir.file("b/z.ans");
    std::string a = dir.dos("a");
    std::string b = dir.dos("b");
    struct Case {
        Strings arguments;
        std::vector<PathArgument> expected;
        std::string text;
    };
    const Case cases[] = {
        {{dir.at("a/x.bbs"), dir.at("a/y.bbs"), dir.at("b/z.ans")},
         {{a + "\\*.BBS", {"x.bbs", "y.bbs"}}, {b + "\\z.ans", {"z.ans"}}}, a + "\\*.BBS " + b + "\\z.ans"},
        {{dir.at("a/x.bbs"), dir.at("b/z.ans"), dir.at("a/y.bbs")},
         {{a + "\\x.bbs", {"x.bbs"}}, {b + "\\z.ans", {"z.ans"}}, {a + "\\y.bbs", {"y.bbs"}}}, ""},
        {{dir.at("b") + "/", "b/*.BBS/NO", "LATER.BBS"}, {{b + "\\*.ANS", {"z.ans"}}, {"b\\*.BBS", {}}}, b + "\\*.ANS b\\*.BBS /NO"},
        {{"/NO", "GONE.BBS", "*.BBS"}, {{"GONE.BBS", {}}, {"*.BBS", {}}}, "GONE.BBS *.BBS /NO"},
        {{"*.BBS", "/NO", "X"}, {}, ""},  // one path before the switch: the DOS form's own
    };
    for (const Case& c : cases) {
        CommandLine line = formCommandLine(c.arguments);
        ASSERT_EQ(line.pathArguments.size(), c.expected.size()) << line.argumentText;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(line.pathArguments[i].filePattern, c.expected[i].filePattern) << line.argumentText;
            EXPECT_EQ(line.pathArguments[i].shellNames, c.expected[i].shellNames) << line.argumentText;
        }
        if (!c.text.empty()) {
            EXPECT_EQ(line.pathsText, c.text);
        }
    }
}
}  // namespace
