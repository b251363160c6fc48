// DOS-style paths mapped onto the host: separators, drive letters, and
// names found whatever their case.
#include <gtest/gtest.h>

#include "platform/host/HostPath.h"
#include "tests/files/TempDir.h"

namespace {
TEST(HostPath, MapsSeparatorsDrivesAndCase) {
    TempDir dir;
    dir.directory("Display");
    dir.file("Display/Menu.bbs");
    dir.file("Display/NEWS.BBS");
    dir.file("Display/news.bbs");
    dir.file("Display/News.bbs");
    dir.file("Display/Odd.Bbs");
    dir.file("Display/ODD.bbs");
    std::string base = dir.dos("");
    std::string upperBase = base;
    for (char& c : upperBase) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    struct Case {
        std::string dosPath;
        std::string hostPath;
    };
    const Case cases[] = {
        {base + "\\DISPLAY\\MENU.BBS", dir.at("Display/Menu.bbs")},
        {upperBase + "\\DISPLAY\\MENU.BBS", dir.at("Display/Menu.bbs")},        // every component
        {"C:" + base + "/Display\\menu.BBS", dir.at("Display/Menu.bbs")},        // both separators, a drive
        {base + "\\DISPLAY\\NEWS.BBS", dir.at("Display/NEWS.BBS")},             // the exact case first
        {base + "\\DISPLAY\\NeWs.BbS", dir.at("Display/news.bbs")},             // else all lower case
        {base + "\\DISPLAY\\odd.BBS", dir.at("Display/ODD.bbs")},               // else the first in byte order
        {base + "\\DISPLAY\\MISSING\\X.BBS", dir.at("Display/MISSING/X.BBS")},  // kept as given
        {base + "\\DISPLAY\\..\\DISPLAY\\MENU.BBS", dir.at("Display/../Display/Menu.bbs")},
        {"C:\\", "/"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(hostPathFor(c.dosPath), c.hostPath) << c.dosPath;

    std::string home = std::filesystem::current_path();
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    std::string relative = hostPathFor("C:DISPLAY\\MENU.BBS");  // the drive names the current directory
    ASSERT_EQ(chdir(home.c_str()), 0);
    EXPECT_EQ(relative, "Display/Menu.bbs");
}
}  // namespace
