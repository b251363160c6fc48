// The directory search on a scratch directory: names, order, attributes,
// the attribute mask, dates and times, and the failure results.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "files/DirSearch.h"
#include "tests/files/TempDir.h"

namespace {
struct Found {
    std::string name;
    int attribute;
    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Found& f) { return out << f.name << "/" << f.attribute; }

// Every match of one search, find first and then finds next.
std::vector<Found> searchAll(DirSearchState& search, const std::string& pattern, int mask, int* endResult = nullptr) {
    std::vector<Found> found;
    DirEntry e;
    e.attribute = mask;
    int result = 0;
    for (int mode = findFirst;; mode = findNext) {
        dirSearch(search, e.attribute, e.time, e.date, e.size, pattern + '\0', e.name, mode, result);
        if (result != 0) break;
        found.push_back({e.name.substr(0, e.name.find('\0')), e.attribute});
    }
    if (endResult) *endResult = result;
    return found;
}

// The search hands entries out in the host's directory order, "." and ".."
// first: the rest sorted here, so that tests do not depend on that order.
template <typename T, typename Name>
std::vector<T> sortedAfterDots(std::vector<T> items, Name name) {
    auto rest = std::find_if(items.begin(), items.end(), [&](const T& t) { return name(t) != "." && name(t) != ".."; });
    std::sort(rest, items.end(), [&](const T& a, const T& b) { return name(a) < name(b); });
    return items;
}

std::vector<Found> hostOrderless(std::vector<Found> found) {
    return sortedAfterDots(std::move(found), [](const Found& f) { return f.name; });
}

std::vector<std::string> namesOf(const std::vector<Found>& found) {
    std::vector<std::string> names;
    for (const Found& f : hostOrderless(found)) names.push_back(f.name);
    return names;
}

class DirSearchTest : public ::testing::Test {
protected:
    TempDir dir;
    DirSearchState search;
    void SetUp() override {
        dir.file("news.bbs");
        dir.file("Menu.BBS");
        dir.file("README");
        dir.file("welcome.screen.bbs");
        dir.file(".hidden.bbs");
        dir.directory("sub.dir");
        dir.fifo("pipe.bbs");
        dir.file("bell\a.bbs");
        dir.file("clear\x1b[2J.bbs");
        symlink("nowhere.bbs", dir.at("dangling.bbs").c_str());
        symlink("news.bbs", dir.at("alias.bbs").c_str());
    }
    std::string dosPath(const std::string& pattern) const { return dir.dos(pattern); }
};

TEST_F(DirSearchTest, ListsDotEntriesFirstThenHostNamesUpperCased) {
    int end = 0;
    std::vector<Found> found = hostOrderless(searchAll(search, dosPath("*.*"), 63, &end));
    std::vector<Found> expected = {
        {".", 16},          {"..", 16},       {".HIDDEN.BBS", 34}, {"ALIAS.BBS", 32},
        {"MENU.BBS", 32},   {"NEWS.BBS", 32}, {"README", 32},      {"SUB.DIR", 16},
        {"WELCOME.SCREEN.BBS", 32},
    };
    // The FIFO, the dangling link and the names with control characters,
    // which would act on the screen, are left out.
    EXPECT_EQ(found, expected);
    EXPECT_EQ(end, searchNoMoreFiles);
}

TEST_F(DirSearchTest, PatternsAndMasksSelectAsDosDoes) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* pattern;
        int mask;
        Names names;
    };
    const Case cases[] = {
        {"*.BBS", 63, {".HIDDEN.BBS", "ALIAS.BBS", "MENU.BBS", "NEWS.BBS", "WELCOME.SCREEN.BBS"}},
        {"*.bbs", 0, {"ALIAS.BBS", "MENU.BBS", "NEWS.BBS", "WELCOME.SCREEN.BBS"}},  // hidden needs bit 2
        {"*", 63, {".", "..", "README"}},
        {"*", 0, {"README"}},                       // directories need bit 16
        {"*.*", 16, {".", "..", "ALIAS.BBS", "MENU.BBS", "NEWS.BBS", "README", "SUB.DIR", "WELCOME.SCREEN.BBS"}},
        {"*.*", 2, {".HIDDEN.BBS", "ALIAS.BBS", "MENU.BBS", "NEWS.BBS", "README", "WELCOME.SCREEN.BBS"}},
        {"?ENU.*", 63, {"MENU.BBS"}},
        {"MENU.BBS", 63, {"MENU.BBS"}},             // any case on the host
        {"*.DIR", 63, {"SUB.DIR"}},
    };
    for (const Case& c : cases) EXPECT_EQ(namesOf(searchAll(search, dosPath(c.pattern), c.mask)), c.names) << c.pattern;
}

TEST_F(DirSearchTest, FindsTheDirectoryWhateverTheCaseOfThePattern) {
    // The viewer upper-cases the whole pattern, directories included.
    std::string upper = dosPath("*.BBS");
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(namesOf(searchAll(search, upper, 0)).size(), 4u);
    // "/" separates as well, and a drive letter names the current directory.
    EXPECT_EQ(namesOf(searchAll(search, dir.at("MENU.*"), 0)), std::vector<std::string>{"MENU.BBS"});
    std::string home = std::filesystem::current_path();
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    EXPECT_EQ(namesOf(searchAll(search, "C:M*.BBS", 0)), std::vector<std::string>{"MENU.BBS"});
    EXPECT_EQ(namesOf(searchAll(search, "SUB.DIR\\..\\N*.BBS", 0)), std::vector<std::string>{"NEWS.BBS"});
    ASSERT_EQ(chdir(home.c_str()), 0);
}

TEST_F(DirSearchTest, TheRootHasNoDotEntries) {
    for (const std::string& name : namesOf(searchAll(search, "\\*", 63))) EXPECT_NE(name[0], '.') << name;
}

TEST_F(DirSearchTest, WritesNameAttributeSizeDateAndTime) {
    dir.file("dated.bbs", std::string(1234, 'x'));
    dir.touch("dated.bbs", 2005, 3, 14, 9, 7, 43);  // odd seconds show as the even second below
    DirEntry e;
    e.name = "ABCDEFGHIJKLMNOP";
    e.date = "  -  -  ";
    e.attribute = 0;
    int result = 99;
    dirSearch(search, e.attribute, e.time, e.date, e.size, dosPath("DATED.BBS") + '\0', e.name, findFirst, result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(e.name, std::string("DATED.BBS\0KLMNOP", 16));  // the bytes after the zero stay
    EXPECT_EQ(e.attribute, 32);
    EXPECT_EQ(e.size, 1234u);
    EXPECT_EQ(e.date, "03-14-05");  // separators are the caller's
    EXPECT_EQ(e.time, "09:07:42");

    dir.touch("dated.bbs", 1999, 12, 31, 23, 59, 58);
    dirSearch(search, e.attribute, e.time, e.date, e.size, dosPath("DATED.BBS"), e.name, findFirst, result);
    EXPECT_EQ(e.date, "12-31-99");
    EXPECT_EQ(e.attribute, 32);  // the mask was the attribute found before

    e.name = std::string(13, ' ');
    dirSearch(search, e.attribute, e.time, e.date, e.size, dosPath("WELCOME.*.BBS"), e.name, findFirst, result);
    EXPECT_EQ(e.name, std::string("WELCOME.SCREEN.BBS\0", 19));  // longer than 8 + 3: the field grows
}

TEST_F(DirSearchTest, FailuresChangeNothingButTheResult) {
    struct Case {
        std::string pattern;
        int mode;
        int result;
    };
    const Case cases[] = {
        {dosPath("*.XYZ"), findFirst, searchNoMatch},
        {dosPath("missing\\*.*"), findFirst, searchNoPath},
        {dosPath("news.bbs\\*.*"), findFirst, searchNoPath},  // through a file
        {dosPath("*.*"), 0, searchBadMode},
        {dosPath("*.*"), 3, searchBadMode},
    };
    for (const Case& c : cases) {
        DirEntry e;
        e.attribute = 63;
        int result = 0;
        dirSearch(search, e.attribute, e.time, e.date, e.size, c.pattern, e.name, c.mode, result);
        EXPECT_EQ(result, c.result) << c.pattern;
        EXPECT_EQ(e.attribute, 63);
        EXPECT_EQ(e.name, std::string(13, ' '));
        EXPECT_EQ(e.date, "  /  /  ");
        EXPECT_EQ(e.time, "  :  :  ");
        EXPECT_EQ(e.size, 0u);
    }

    DirEntry e;
    e.attribute = 0;
    int result = 0;
    dirSearch(search, e.attribute, e.time, e.date, e.size, dosPath("README"), e.name, findFirst, result);
    ASSERT_EQ(result, 0);
    DirEntry before = e;
    dirSearch(search, e.attribute, e.time, e.date, e.size, dosPath("README"), e.name, findNext, result);
    EXPECT_EQ(result, searchNoMoreFiles);
    dirSearch(search, e.attribute, e.time, e.date, e.size, dosPath("README"), e.name, findNext, result);
    EXPECT_EQ(result, searchNoMoreFiles);
    EXPECT_EQ(std::tie(e.name, e.attribute, e.size, e.date, e.time),
              std::tie(before.name, before.attribute, before.size, before.date, before.time));
}

TEST_F(DirSearchTest, PermissionsAsAnOrdinaryUser) {
    dir.file("locked.bbs", "x", 0444);
    dir.directory("locked", 0);
    // Read-only by the bits that apply: the owner's, else the group's, else
    // the others'. Giving files away takes root, as does dropping to nobody.
    bool owners = geteuid() == 0;
    if (owners) {
        constexpr uid_t nobody = 65534;
        // Only the owner may not write; only the owner may; only the group may not.
        const struct { const char* name; mode_t mode; uid_t owner; } files[] = {
            {"perm1.bbs", 0466, nobody}, {"perm2.bbs", 0600, nobody}, {"perm3.bbs", 0646, 1}};
        for (const auto& f : files) {
            dir.file(f.name, "x", f.mode);
            ASSERT_EQ(chown(dir.at(f.name).c_str(), f.owner, getegid()), 0);
        }
    }
    AsOrdinaryUser user;
    if (!user.active) GTEST_SKIP() << "cannot drop the file-system privileges";
    std::vector<Found> found = hostOrderless(searchAll(search, dosPath("LOCKED*.*"), 63));
    EXPECT_EQ(found, (std::vector<Found>{{"LOCKED", 17}, {"LOCKED.BBS", 33}}));
    if (owners) {
        EXPECT_EQ(hostOrderless(searchAll(search, dosPath("PERM?.BBS"), 63)),
                  (std::vector<Found>{{"PERM1.BBS", 33}, {"PERM2.BBS", 32}, {"PERM3.BBS", 33}}));
    }

    int result = 0;
    EXPECT_TRUE(searchAll(search, dosPath("locked\\*.*"), 63, &result).empty());
    EXPECT_EQ(result, 256 + 5);  // access denied
}
}  // namespace
