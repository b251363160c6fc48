// The program's reader of the terminal database held to ncurses' own: every
// entry installed here, and entries compiled by tic for what the installed
// ones may lack (24-bit colour by number and by the extended RGB and Tc
// flags, 16- and 32-bit numbers, extended strings before the names); the
// search order of TERMINFO and TERMINFO_DIRS; and bytes that are no entry.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/terminal/Terminfo.h"
#include "platform/terminal/TerminfoFile.h"
#include "tests/platform/TerminfoReference.h"

namespace {
namespace fs = std::filesystem;

void expectSame(const std::optional<TerminfoEntry>& ours, const std::optional<TerminfoEntry>& library, const std::string& term) {
    ASSERT_EQ(ours.has_value(), library.has_value()) << term;
    if (!ours) return;
    EXPECT_EQ(ours->colours, library->colours) << term;
    EXPECT_EQ(ours->movesCursor, library->movesCursor) << term;
    EXPECT_EQ(ours->scrollRegion, library->scrollRegion) << term;
    EXPECT_EQ(ours->backColourErase, library->backColourErase) << term;
    EXPECT_EQ(ours->blinks, library->blinks) << term;
    EXPECT_EQ(ours->lineFeedScrolls, library->lineFeedScrolls) << term;
    EXPECT_EQ(ours->directColour, library->directColour) << term;
}

// Sets an environment variable for one test and puts it back.
struct ScopedVariable {
    std::string name;
    std::optional<std::string> before;
    ScopedVariable(const char* variable, const std::string& value) : name(variable) {
        if (const char* old = std::getenv(variable)) before = old;
        ::setenv(variable, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (before) {
            ::setenv(name.c_str(), before->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
};

struct CompiledEntries : ::testing::Test {
    fs::path directory;
    void SetUp() override {
        char pattern[] = "/tmp/tintshow-terminfo-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
    }
    void TearDown() override { fs::remove_all(directory); }
    // Compiles terminfo source into the directory with tic, extended
    // capabilities kept.
    void compile(const std::string& source) {
        fs::path file = directory / "source.ti";
        std::ofstream(file) << source;
        std::string command = "tic -x -o '" + directory.string() + "' '" + file.string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << source;
    }
};
}  // namespace

TEST(TerminfoFile, EveryInstalledEntryReadsAsTheLibraryReadsIt) {
    std::set<std::string> names;
    for (const char* root : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file()) names.insert(it->path().filename().string());
    }
    ASSERT_GT(names.size(), 10u);
    for (const std::string& name : names) expectSame(lookUpTerminfo(name.c_str()), libraryTerminfo(name.c_str()), name);
}

TEST_F(CompiledEntries, ColourDepthsAndExtendedCapabilitiesReadAsTheLibraryReadsThem) {
    compile(
        "tintshow-direct|24-bit colour by number (32-bit numbers),\n"
        "\tcolors#0x1000000, pairs#0x10000, cup=\\E[%i%p1%d;%p2%dH, ind=^J, bce,\n"
        "tintshow-rgb|the extended RGB flag after extended strings,\n"
        "\tcolors#256, cup=\\E[%i%p1%d;%p2%dH, csr=\\E[%i%p1%d;%p2%dr, Smulx=\\E[4:%p1%dm, Ss=\\E[%p1%d q, RGB, AX,\n"
        "tintshow-tc|the Tc flag among others,\n"
        "\tcolors#8, cup=\\E[%i%p1%d;%p2%dH, blink=\\E[5m, XT, Tc, ind=\\E[S,\n"
        "tintshow-rgbnumber|RGB as a number is no flag,\n"
        "\tcolors#256, cup=\\E[%i%p1%d;%p2%dH, RGB#8,\n"
        "tintshow-cancelled|capabilities cancelled from the entry it uses,\n"
        "\tcolors@, bce@, blink@, use=tintshow-tc,\n"
        "tintshow-printer|a printing terminal,\n"
        "\thc, cols#132,\n");
    ScopedVariable terminfo("TERMINFO", directory.string());
    for (const char* term : {"tintshow-direct", "tintshow-rgb", "tintshow-tc", "tintshow-rgbnumber", "tintshow-cancelled",
                             "tintshow-printer", "tintshow-none"})
        expectSame(lookUpTerminfo(term), libraryTerminfo(term), term);
    EXPECT_TRUE(lookUpTerminfo("tintshow-direct")->directColour);
    EXPECT_TRUE(lookUpTerminfo("tintshow-rgb")->directColour);
    EXPECT_TRUE(lookUpTerminfo("tintshow-tc")->directColour);
    EXPECT_FALSE(lookUpTerminfo("tintshow-rgbnumber")->directColour);
    EXPECT_FALSE(lookUpTerminfo("tintshow-printer")->movesCursor);
}

TEST_F(CompiledEntries, SearchOrderAndDirectoryLayouts) {
    compile("xterm-256color|one of the system's types made over,\n\tcolors#8, cup=\\E[%i%p1%d;%p2%dH,\n");
    // TERMINFO comes before the system's directories.
    {
        ScopedVariable terminfo("TERMINFO", directory.string());
        EXPECT_EQ(lookUpTerminfo("xterm-256color")->colours, 8);
    }
    // An empty member of TERMINFO_DIRS stands for the system's directories,
    // searched in the list's order.
    {
        ScopedVariable dirs("TERMINFO_DIRS", ":" + directory.string());
        EXPECT_EQ(lookUpTerminfo("xterm-256color")->colours, 256);
    }
    {
        ScopedVariable dirs("TERMINFO_DIRS", directory.string() + ":");
        EXPECT_EQ(lookUpTerminfo("xterm-256color")->colours, 8);
    }
    // What is no regular file is passed over, as a missing entry is.
    fs::create_directories(directory / "d" / "dumb");
    {
        ScopedVariable terminfo("TERMINFO", directory.string());
        EXPECT_TRUE(lookUpTerminfo("dumb"));
    }
    // Directories named by the type's first byte in hexadecimal, as on
    // file systems that ignore letter case.
    fs::create_directory(directory / "78");
    fs::rename(directory / "x" / "xterm-256color", directory / "78" / "xterm-256color");
    {
        ScopedVariable terminfo("TERMINFO", directory.string());
        EXPECT_EQ(lookUpTerminfo("xterm-256color")->colours, 8);
        // A type is a name, never a path.
        EXPECT_FALSE(lookUpTerminfo("../78/xterm-256color"));
        EXPECT_FALSE(lookUpTerminfo("x/xterm-256color"));
    }
}

TEST(TerminfoFile, BytesThatAreNoEntry) {
    std::string entry;
    {
        std::ifstream in("/lib/terminfo/x/xterm-256color", std::ios::binary);
        entry.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_TRUE(readTerminfoEntry(entry));
    EXPECT_FALSE(readTerminfoEntry(""));
    EXPECT_FALSE(readTerminfoEntry(std::string("\x1a\x01", 2)));
    EXPECT_FALSE(readTerminfoEntry("#!/bin/sh\nnot an entry\n"));
    // Cut anywhere inside its standard part, an entry is refused; negative
    // counts are refused too.
    for (std::size_t length = 0; length < 12 + 0x25 + 0x26; ++length) EXPECT_FALSE(readTerminfoEntry(entry.substr(0, length))) << length;
    std::string negative = entry;
    negative[4] = '\xff';
    negative[5] = '\xff';
    EXPECT_FALSE(readTerminfoEntry(negative));
}
