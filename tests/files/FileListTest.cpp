// The file list builder on scratch directories and on fake ones: the blank
// entries, the widths, the failures, names that a shell expanded, names
// only the host can hold, a directory that changes while it is listed, and
// the cost of the sort.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "console/Messages.h"
#include "errors/ErrorExits.h"
#include "files/DirSearch.h"
#include "files/DosWildcard.h"
#include "files/FileList.h"
#include "files/PatternPath.h"
#include "app/CommandLine.h"
#include "platform/host/HostFiles.h"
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
    FakeHost fake;
    ListingSession session{fake.host};
    ErrorState& errors = session.errors;
    FileListState& fileList = session.fileList;
    DirSearchState& dirSearchState = session.dirSearchState;
};

HostEntry regularFile(std::string name) {
    HostEntry entry;
    entry.name = std::move(name);
    entry.attribute = archiveAttribute;
    return entry;
}

// Reads every listed entry through the path the viewer opens it by.
std::multiset<std::string> contentsOfListed(ListingSession& session) {
    const FileListState& fileList = session.fileList;
    std::multiset<std::string> contents;
    for (int i = 0; i <= fileList.matchCount; ++i) {
        if (fileList.hostNames[static_cast<std::size_t>(i)].empty()) continue;
        int handle = openHostFile(session.files, listedHostPath(fileList, i));
        char buffer[300];
        std::size_t got = readBytes(handle, buffer, sizeof buffer);
        closeFile(session.files, handle);
        contents.insert(std::string(buffer, got));
    }
    return contents;
}

TEST_F(FileListTest, SkipsDotEntriesAndNamesWithoutExtension) {
    dir.file("NEWS.BBS");
    dir.file("README");
    dir.file("MENU.BBS");
    dir.file(".hidden.bbs");
    buildFileList(session, dir.dos("*.*"));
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
    buildFileList(session, dir.dos("*.*"));
    EXPECT_EQ(fileList.matchCount, 6);  // a directory with an extension is listed too
    EXPECT_EQ(fileList.list, (Strings{padded(""), padded("A-B.BBS"), padded("A.BBS"), padded("A1.BBS"),
                                      padded("AB.BBS"), padded("ABCDEFGH.BBS"), padded("SUB.DIR")}));
}

TEST_F(FileListTest, LongNamesWidenEveryEntryAndSortWhole) {
    dir.file("welcome_screen_2.bbs");
    dir.file("welcome_screen_1.bbs");  // the same first 12 characters
    dir.file("b.bbs");
    buildFileList(session, dir.dos("*.BBS"));
    EXPECT_EQ(fileList.entryWidth, 21);
    EXPECT_EQ(fileList.list, (Strings{padded("", 21), padded("B.BBS", 21), padded("WELCOME_SCREEN_1.BBS", 21),
                                      padded("WELCOME_SCREEN_2.BBS", 21)}));
}

// Several searches joined in their order: one width for all, each entry
// opening its own directory's file, an empty part adding nothing.
TEST_F(FileListTest, JoinedListsKeepTheirOrderAndEachEntrysDirectory) {
    dir.directory("a");
    dir.directory("b");
    dir.file("a/z.bbs");
    dir.file("b/welcome_screen.bbs");
    dir.file("b/m.bbs");
    FileListState joined;
    for (const std::string& pattern : {dir.dos("a/*.BBS"), dir.dos("c/*.BBS"), dir.dos("b/*.BBS")}) {
        buildFileList(session, pattern);
        appendFileList(joined, fileList, directoryPrefix(pattern));
    }
    ASSERT_EQ(joined.matchCount, 3);
    EXPECT_EQ(joined.list, (Strings{padded("", 19), padded("Z.BBS", 19), padded("M.BBS", 19), padded("WELCOME_SCREEN.BBS", 19)}));
    EXPECT_EQ(listedHostPath(joined, 1), dir.at("a/z.bbs"));
    EXPECT_EQ(listedHostPath(joined, 3), dir.at("b/welcome_screen.bbs"));
    EXPECT_EQ(joined.dosPrefixes.at(2), dir.dos("b") + "\\");
}

TEST_F(FileListTest, NothingMatchingOrNoSuchPathGivesAnEmptyList) {
    dir.file("readme");
    for (const std::string& pattern : {dir.dos("*.BBS"), dir.dos("*"), dir.dos("MISSING\\*.*")}) {
        buildFileList(session, pattern);
        EXPECT_EQ(fileList.matchCount, 0) << pattern;
        EXPECT_EQ(fileList.list.at(0), padded("")) << pattern;
    }
    EXPECT_EQ(errors.resultCode, searchNoPath);
}

TEST_F(FileListTest, ListedNamesOpenTheHostFilesWhateverTheirCase) {
    dir.file("Menu.Bbs", "menu");
    std::string pattern = dosUpperCase(dir.dos("*.BBS"));
    buildFileList(session, pattern);
    ASSERT_EQ(fileList.matchCount, 1);
    std::string currentFile = directoryPrefix(pattern) + "MENU.BBS";
    EXPECT_EQ(hostPathFor(currentFile), dir.at("Menu.Bbs"));
}

TEST_F(FileListTest, AFailingSearchEndsWithTheElementError) {
    dir.directory("locked", 0);
    AsOrdinaryUser user;
    if (!user.active) GTEST_SKIP() << "cannot drop the file-system privileges";
    errors.elementNumber = 4000;
    EXPECT_THROW(buildFileList(session, dir.dos("LOCKED\\*.*")), ProgramEnd);
    EXPECT_EQ(errors.resultCode, 261);
    EXPECT_NE(screenText(fake.screen()).find("ECode error: 261, Element: 4000"), std::string::npos);
}

TEST_F(FileListTest, ShellExpandedNamesAreListedAsTheSearchWouldList) {
    for (const char* name : {"a.bbs", "ab.bbs", "b.bbs", "abc"}) dir.file(name);
    dir.fifo("ac.bbs");
    // The shell turned "a*" into these; b.bbs is in the directory but not chosen.
    CommandLine line = formCommandLine({dir.at("ab.bbs"), dir.at("abc"), dir.at("a.bbs"), dir.at("ac.bbs"), "/no"});
    ASSERT_EQ(line.shellNames.size(), 4u);
    std::string pattern = dosUpperCase(line.argumentText.substr(0, line.argumentText.find(' ')));
    EXPECT_EQ(pattern, dosUpperCase(dir.dos("*.*")));
    buildFileList(session, pattern, line.shellNames);
    EXPECT_EQ(fileList.matchCount, 2);
    EXPECT_EQ(fileList.list, (Strings{padded(""), padded("A.BBS"), padded("AB.BBS"), padded("")}));
    EXPECT_TRUE(dirSearchState.onlyNames.empty());  // the next search is an ordinary one
}

TEST_F(FileListTest, EveryListedNameOpensItsOwnFileOnce) {
    // Names DOS could not hold: each is shown by its host name, upper-cased,
    // and opens exactly the file it came from.
    const std::vector<std::string> names = {
        " lead.bbs", "trail.bbs ", "a:b.bbs", "Upper.BBS", "upper.bbs", "back\\slash.bbs",
        "a long name of a welcome screen.bbs", "caf\xe9.bbs",
    };
    for (const std::string& name : names) dir.file(name, name);
    buildFileList(session, dir.dos("*.BBS"));
    EXPECT_EQ(fileList.matchCount, static_cast<int>(names.size()));
    EXPECT_EQ(contentsOfListed(session), std::multiset<std::string>(names.begin(), names.end()));
    // Names that differ only in case share a key: the order between them is
    // fixed, the same on every build of the list.
    Strings first = fileList.hostNames;
    buildFileList(session, dir.dos("*.BBS"));
    EXPECT_EQ(fileList.hostNames, first);
}

TEST_F(FileListTest, ADirectoryThatGrowsWhileListedGivesOneSnapshot) {
    // Every read of this directory finds one file more than the last one did.
    int reads = 0;
    dirSearchState.readDirectory = [&reads](std::string_view, const std::function<bool(std::string_view)>& wanted,
                                            std::vector<HostEntry>& entries) {
        ++reads;
        entries.clear();
        for (int i = 0; i < 2 + reads; ++i) {
            std::string name = "F" + std::to_string(i) + ".BBS";
            if (wanted(name)) entries.push_back(regularFile(name));
        }
        return 0;
    };
    buildFileList(session, "*.BBS");
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(fileList.matchCount, 3);
    EXPECT_EQ(fileList.list, (Strings{padded(""), padded("F0.BBS"), padded("F1.BBS"), padded("F2.BBS")}));
    EXPECT_EQ(fileList.hostNames, (Strings{"", "F0.BBS", "F1.BBS", "F2.BBS"}));
}

TEST_F(FileListTest, MixedCaseNamesSortInNLogNComparisons) {
    // The host hands names over byte-sorted: upper-casing makes two
    // interleaved runs, the worst case of a middle-element pivot.
    constexpr int count = 100000;
    std::vector<HostEntry> host;
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, i % 2 ? "F%06d.BBS" : "f%06d.txt", i);
        host.push_back(regularFile(name));
    }
    std::sort(host.begin(), host.end(), [](const HostEntry& a, const HostEntry& b) { return a.name < b.name; });
    dirSearchState.readDirectory = [&host](std::string_view, const std::function<bool(std::string_view)>&,
                                           std::vector<HostEntry>& entries) {
        entries = host;
        return 0;
    };
    buildFileList(session, "*.*");
    ASSERT_EQ(fileList.matchCount, count);
    double n = count + 1;
    EXPECT_LE(static_cast<double>(fileList.sortComparisons), 3 * n * std::log2(n));
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, i % 2 ? "F%06d.BBS" : "F%06d.TXT", i);
        ASSERT_EQ(fileList.list[static_cast<std::size_t>(i)], padded(name)) << i;
    }
}
}  // namespace
