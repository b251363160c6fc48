// Output names of an export run: stems from host names, distinct for the
// files of one run even in letter case, and the guard that keeps an output
// off a file the run reads or has written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>

#include "export/OutputNames.h"
#include "tests/files/TempDir.h"

TEST(OutputNames, StemsFromHostNamesNoTwoAlikeInLetterCase) {
    struct Case {
        std::vector<std::string> files;  // in the order the run shows them
        std::vector<std::string> stems;
    };
    for (const Case& c : {
             Case{{"MENU.BBS", "art/Menu.bbs", "A.B.BBS"}, {"MENU", "Menu.bbs", "A.B"}},
             Case{{"back\\slash.bbs"}, {"back\\slash"}},
             Case{{"Upper.BBS", "upper.bbs"}, {"Upper", "upper.bbs"}},
             Case{{"MENU.BBS", "MENU.ASC", "MENU.BBS"}, {"MENU", "MENU.ASC", "MENU"}},
             // The whole name taken by another file's stem, or by a case twin.
             Case{{"A.ANS", "A.BBS.X", "A.BBS"}, {"A", "A.BBS", "A.BBS~2"}},
             Case{{"Menu.bbs", "MENU.BBS", "menu.BBS", "mEnu.bbs"}, {"Menu", "MENU.BBS", "menu.BBS~2", "mEnu.bbs~3"}},
         }) {
        OutputNames names;
        std::vector<std::string> stems;
        for (const std::string& file : c.files) stems.push_back(names.stemFor(file));
        EXPECT_EQ(stems, c.stems) << c.files.front();
    }
    EXPECT_EQ(outputName("back\\slash", 7, "txt"), "back\\slash-007.txt");
    EXPECT_EQ(outputName("MENU", 1000, "png"), "MENU-1000.png");
}

TEST(OutputNames, TheGuardKeepsOutputsOffInputsAndEarlierOutputs) {
    TempDir dir;
    dir.file("MENU-001.txt");
    dir.file("OTHER-001.txt");
    dir.file("Upper-001.txt");
    ASSERT_EQ(link(dir.at("MENU-001.txt").c_str(), dir.at("ALIAS-001.txt").c_str()), 0);
    OutputGuard guard;
    guard.protectInputs({dir.at("MENU-001.txt"), dir.at("GONE.BBS")});
    guard.wrote(dir.at("Upper-001.txt"), "Upper.BBS");
    EXPECT_EQ(guard.clash(dir.at("MENU-001.txt")), dir.at("MENU-001.txt") + ", which this run reads");
    EXPECT_EQ(guard.clash(dir.at("ALIAS-001.txt")), dir.at("MENU-001.txt") + ", which this run reads");
    EXPECT_EQ(guard.clash(dir.at("Upper-001.txt")), dir.at("Upper-001.txt") + ", written for Upper.BBS");
    EXPECT_EQ(guard.clash(dir.at("OTHER-001.txt")), "") << "replaced as before";
    EXPECT_EQ(guard.clash(dir.at("NEW-001.txt")), "");
}

TEST(OutputNames, ALongNameIsCutToFitWithAHashAndNeverCollides) {
    std::string base(250, 'A');
    std::string accented;
    for (int i = 0; i < 125; ++i) accented += "\xc3\xa9";  // 250 bytes of "é"
    OutputNames names;
    std::vector<std::string> stems;
    for (const std::string& file : {base + "1.BBS", base + "2.BBS", base + "1.ANS", base + "1.BBS.X", "dir/" + accented + ".BBS"})
        stems.push_back(names.stemFor(file));
    std::set<std::string> distinct(stems.begin(), stems.end());
    EXPECT_EQ(distinct.size(), stems.size());
    for (const std::string& stem : stems) EXPECT_LE(outputName(stem, 1'000'000, "html").size(), 255u) << stem;
    EXPECT_EQ(stems[0].substr(0, 230), base.substr(0, 230));
    EXPECT_EQ(stems[0][230], '~');
    EXPECT_NE(static_cast<unsigned char>(stems[4][stems[4].find('~') - 1]), 0xC3) << "not cut inside a character";
    EXPECT_EQ(names.stemFor("SHORT.BBS"), "SHORT");
}
