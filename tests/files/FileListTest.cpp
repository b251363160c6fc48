// The file list builder on scratch directories: the two passes, the blank
// entries, the widths, the failures, and names that a shell expanded.
#include <gtest/gtest.h>

#include "console/Messages.h"
#include "errors/ErrorExits.h"
#include "files/DirSearch.h"
#include "files/DosWildcard.h"
#include "files/FileList.h"
#include "files/SpecPath.h"
#include "app/CommandLine.h"
#include "platform/host/HostPath.h"
#include "tests/files/TempDir.h"
#include "tests/support/FakeHost.h"

namespace {
using Strings = std::vector<std::string>;

std::string padded(std::string name, std::size_t width = 13) {
    name.resize(width, ' ');
    return name;
}

struct FileListTest : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        errors = ErrorState{};
        fileList = FileListState{};
    }
};

TEST_F(FileListTest, SkipsDotEntriesAndNamesWithoutExtension) {
    dir.file("NEWS.BBS");
    dir.file("README");
    dir.file("MENU.BBS");
    dir.file(".hidden.bbs");
    buildFileList(dir.dos("*.*"));
    // Counted: NEWS.BBS, README, MENU.BBS; stored and sorted: MENU.BBS, NEWS.BBS.
    EXPECT_EQ(fileList.matchCount, 2);
    EXPECT_EQ(fileList.list, (Strings{padded(""), padded("MENU.BBS"), padded("NEWS.BBS"), padded("")}));
    EXPECT_EQ(errors.resultCode, searchNoMoreFiles);
}

TEST_F(FileListTest, SortsByCharacterCodeOverThePaddedNames) {
    for (const char* name : {"ab.bbs", "A1.BBS", "a.bbs", "A-B.bbs", "abcdefgh.bbs", "sub.dir/"}) {
        std::string n = name;
        if (n.back() == '/')
            dir.directory(n.substr(0, n.size() - 1));
        else
            dir.file(n);
    }
    buildFileList(dir.dos("*.*"));
    EXPECT_EQ(fileList.matchCount, 6);  // a directory with an extension is listed too
    EXPECT_EQ(fileList.list, (Strings{padded(""), padded("A-B.BBS"), padded("A.BBS"), padded("A1.BBS"),
                                      padded("AB.BBS"), padded("ABCDEFGH.BBS"), padded("SUB.DIR")}));
}

TEST_F(FileListTest, LongNamesWidenEveryEntryAndSortWhole) {
    dir.file("welcome_screen_2.bbs");
    dir.file("welcome_screen_1.bbs");  // the same first 12 characters
    dir.file("b.bbs");
    buildFileList(dir.dos("*.BBS"));
    EXPECT_EQ(fileList.entryWidth, 21);
    EXPECT_EQ(fileList.list, (Strings{padded("", 21), padded("B.BBS", 21), padded("WELCOME_SCREEN_1.BBS", 21),
                                      padded("WELCOME_SCREEN_2.BBS", 21)}));
}

TEST_F(FileListTest, NothingMatchingOrNoSuchPathGivesAnEmptyList) {
    dir.file("readme");
    for (const std::string& spec : {dir.dos("*.BBS"), dir.dos("*"), dir.dos("MISSING\\*.*")}) {
        buildFileList(spec);
        EXPECT_EQ(fileList.matchCount, 0) << spec;
        EXPECT_EQ(fileList.list.at(0), padded("")) << spec;
    }
    EXPECT_EQ(errors.resultCode, searchNoPath);
}

TEST_F(FileListTest, ListedNamesOpenTheHostFilesWhateverTheirCase) {
    dir.file("Menu.Bbs", "menu");
    std::string spec = dosUpperCase(dir.dos("*.BBS"));
    buildFileList(spec);
    ASSERT_EQ(fileList.matchCount, 1);
    std::string currentFile = directoryPrefix(spec) + "MENU.BBS";
    EXPECT_EQ(hostPathFor(currentFile), dir.at("Menu.Bbs"));
}

TEST_F(FileListTest, AFailingSearchEndsWithTheElementError) {
    FakeHost fake;
    console = ConsoleState{};
    dir.directory("locked", 0);
    AsOrdinaryUser user;
    if (!user.active) GTEST_SKIP() << "cannot drop the file-system privileges";
    errors.elementNumber = 4000;
    EXPECT_THROW(buildFileList(dir.dos("LOCKED\\*.*")), ProgramEnd);
    EXPECT_EQ(errors.resultCode, 261);
    EXPECT_NE(screenText(fake.screen()).find("ECode error: 261, Element: 4000"), std::string::npos);
}

TEST_F(FileListTest, ShellExpandedNamesAreListedAsTheSearchWouldList) {
    for (const char* name : {"a.bbs", "ab.bbs", "b.bbs", "abc"}) dir.file(name);
    dir.fifo("ac.bbs");
    // The shell turned "a*" into these; b.bbs is in the directory but not chosen.
    CommandLine line = formCommandLine({dir.at("ab.bbs"), dir.at("abc"), dir.at("a.bbs"), dir.at("ac.bbs"), "/no"});
    ASSERT_EQ(line.shellNames.size(), 4u);
    std::string spec = dosUpperCase(line.argumentText.substr(0, line.argumentText.find(' ')));
    EXPECT_EQ(spec, dosUpperCase(dir.dos("*.*")));
    buildFileList(spec, line.shellNames);
    EXPECT_EQ(fileList.matchCount, 2);
    EXPECT_EQ(fileList.list, (Strings{padded(""), padded("A.BBS"), padded("AB.BBS"), padded("")}));
    EXPECT_TRUE(dirSearchState.onlyNames.empty());  // the next search is an ordinary one
}
}  // namespace
