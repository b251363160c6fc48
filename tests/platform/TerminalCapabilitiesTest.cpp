// Terminal capabilities from the terminal database: what the entries of
// common types say, and how an entry, the table of TERM names, COLORTERM
// and NO_COLOR together decide; and the locale of a CP437 terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/terminal/LocaleCharset.h"
#include "platform/terminal/TerminalCapabilities.h"
#include "platform/terminal/Terminfo.h"

namespace {

// Compares what lookUpTerminfo reads for real terminal names with fixed expectations, so the
// result depends on the entries the lookup can reach as well as on the code that reads them.
TEST(Terminfo, EntriesOfCommonTypes) {
    struct Case {
        const char* term;
        // A count of colours as the entry gives it, with 0 for a terminal without colour. It is
        // not yet a ColourDepth; capabilitiesFor makes that choice.
        int colours;
        bool movesCursor, scrollRegion, backColourErase, blinks, lineFeedScrolls;
    };
    // The flags vary independently: "dumb" cannot move the cursor yet scrolls on a line feed,
    // while "cons25" moves the cursor and does not.
    const Case cases[] = {
        {"xterm-256color", 256, true, true, true, true, true},
        {"linux", 8, true, true, true, true, true},
        {"vt100", 0, true, true, false, true, true},
        {"ansi", 8, true, false, false, true, true},     // no scrolling region
        {"cons25", 8, true, false, true, true, false},  // scrolls with its own sequence
        {"dumb", 0, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        std::optional<TerminfoEntry> entry = lookUpTerminfo(c.term);
        // Must come before the field checks, which dereference the optional. A name that is not
        // found ends the whole test here, so the types after it are not checked either.
        ASSERT_TRUE(entry) << c.term;
        EXPECT_EQ(entry->colours, c.colours) << c.term;
        EXPECT_EQ(entry->movesCursor, c.movesCursor) << c.term;
        EXPECT_EQ(entry->scrollRegion, c.scrollRegion) << c.term;
        EXPECT_EQ(entry->backColourErase, c.backColourErase) << c.term;
        EXPECT_EQ(entry->blinks, c.blinks) << c.term;
        EXPECT_EQ(entry->lineFeedScrolls, c.lineFeedScrolls) << c.term;
    }
    // An unknown name, an empty one and a null pointer all give an empty optional instead of an
    // entry with default values. Null matters because getenv returns it for an unset variable.
    EXPECT_FALSE(lookUpTerminfo("no-such-terminal-type"));
    EXPECT_FALSE(lookUpTerminfo(""));
    EXPECT_FALSE(lookUpTerminfo(nullptr));
}

TEST(TerminalCapabilities, TheDatabaseEntryDecidesAndTheTableStandsIn) {
    // These entries are built by hand, so the cases do not depend on an installed database. The
    // values are positional: a field inserted or moved in TerminfoEntry changes what each of them
    // means.
    const TerminfoEntry full{256, true, true, true, true};
    const TerminfoEntry eight{8, true, true, true, true};
    const TerminfoEntry mono{0, true, true, false, true};
    const TerminfoEntry noRegion{8, true, false, false, false};
    const TerminfoEntry printer{};
    struct Case {
        const char* term;
        const char* colorTerm;
        const char* noColor;
        // nullopt makes capabilitiesFor fall back on the name, whereas the value-initialised
        // printer entry counts as an entry and turns everything off.
        std::optional<TerminfoEntry> entry;
        ColourDepth colours;
        bool movesCursor, scrollRegion, erasesWithColour;
    };
    // The name still counts beside an entry: the same eight-colour entry gives sixteen for "xterm"
    // but eight for "linux". COLORTERM lifts "vt100" to sixteen when there is no entry, yet cannot
    // lift the mono entry above none. NO_COLOR takes away the colours only; cursor movement, the
    // scroll region and erasing keep their values.
    const Case cases[] = {
        {"xterm-256color", nullptr, nullptr, full, ColourDepth::sixteen, true, true, true},
        {"xterm", nullptr, nullptr, eight, ColourDepth::sixteen, true, true, true},  // takes 90-97 all the same
        {"linux", nullptr, nullptr, eight, ColourDepth::eight, true, true, true},    // bright as bold
        {"tintshow-mono", "truecolor", nullptr, mono, ColourDepth::none, true, true, false},  // the entry wins
        {"ansi", nullptr, nullptr, noRegion, ColourDepth::eight, true, false, false},
        {"xterm-256color", nullptr, "1", full, ColourDepth::none, true, true, true},
        {"tintshow-printer", nullptr, nullptr, printer, ColourDepth::none, false, false, false},
        // No entry: the table of names.
        {"dumb", nullptr, nullptr, std::nullopt, ColourDepth::none, false, true, false},
        {"vt100", "truecolor", nullptr, std::nullopt, ColourDepth::sixteen, true, true, false},
        {"tmux-256color", nullptr, nullptr, std::nullopt, ColourDepth::sixteen, true, true, false},
        // A "-bce" type erases with the background colour even where its
        // family does not, and only that suffix says so.
        {"screen-bce", nullptr, nullptr, std::nullopt, ColourDepth::sixteen, true, true, true},
        {"screen-256color-bce", nullptr, nullptr, std::nullopt, ColourDepth::sixteen, true, true, true},
        {"screen", nullptr, nullptr, std::nullopt, ColourDepth::sixteen, true, true, false},
        {"vt100-bce", nullptr, nullptr, std::nullopt, ColourDepth::none, true, true, true},
    };
    for (const Case& c : cases) {
        TerminalCapabilities caps = capabilitiesFor(c.term, c.colorTerm, c.noColor, c.entry);
        EXPECT_EQ(caps.colours, c.colours) << c.term;
        EXPECT_EQ(caps.movesCursor, c.movesCursor) << c.term;
        EXPECT_EQ(caps.scrollRegion, c.scrollRegion) << c.term;
        EXPECT_EQ(caps.erasesWithColour, c.erasesWithColour) << c.term;
    }
    EXPECT_TRUE(capabilitiesFor("linux", nullptr, nullptr, eight).linuxConsole);
    EXPECT_FALSE(capabilitiesFor("ansi", nullptr, nullptr, noRegion).blinks);
    // The same name gives both answers: the entry's false is respected, and without an entry a
    // line feed is taken to scroll.
    EXPECT_FALSE(capabilitiesFor("ansi", nullptr, nullptr, noRegion).lineFeedScrolls);
    EXPECT_TRUE(capabilitiesFor("ansi", nullptr, nullptr, std::nullopt).lineFeedScrolls);
}

}  // namespace

// 24-bit colour only where COLORTERM says so and colours are wanted at all.
TEST(TerminalCapabilities, DirectColourFromColorterm) {
    // With the last argument left out there is no entry, so the name, COLORTERM and NO_COLOR
    // decide alone.
    EXPECT_TRUE(capabilitiesFor("xterm-256color", "truecolor", nullptr).directColour);
    EXPECT_TRUE(capabilitiesFor("xterm-256color", nullptr, nullptr).indexedColour);
    // Indexed colour has to come out the same whether it is derived from the name, as above, or
    // from the looked-up entry.
    EXPECT_TRUE(capabilitiesFor("xterm-256color", nullptr, nullptr, lookUpTerminfo("xterm-256color")).indexedColour);
    EXPECT_FALSE(capabilitiesFor("xterm", nullptr, nullptr).indexedColour);
    EXPECT_FALSE(capabilitiesFor("xterm-256color", nullptr, "1").indexedColour);
    EXPECT_TRUE(capabilitiesFor("xterm-256color", "24bit", nullptr).directColour);
    // Only particular values of COLORTERM count: "truecolor" and "24bit" do, but merely being set
    // does not.
    EXPECT_FALSE(capabilitiesFor("xterm-256color", "yes", nullptr).directColour);
    EXPECT_FALSE(capabilitiesFor("xterm-256color", nullptr, nullptr).directColour);
    EXPECT_FALSE(capabilitiesFor("xterm-256color", "truecolor", "1").directColour);
    // NO_COLOR outranks COLORTERM with an entry present as well as without one.
    EXPECT_FALSE(capabilitiesFor("xterm-256color", "truecolor", "1", lookUpTerminfo("xterm-256color")).directColour);
}

// A terminal's own entry may say it takes 24-bit colour, with COLORTERM unset.
TEST(TerminalCapabilities, DirectColourFromTheDatabaseEntry) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    fs::path database = fs::path(::testing::TempDir()) / ("tintshow-terminfo-" + std::to_string(::getpid()));
    fs::create_directories(database);
    fs::path source = database / "direct.src";
    // The stream is a temporary, destroyed at the end of this statement, so the source is flushed
    // and closed before tic reads it. The colour count 0x1000000 is 16777216, or 2 to the 24th.
    std::ofstream(source) << "tintshow-direct|takes 24-bit colour,\n\tRGB, colors#0x1000000, use=xterm-256color,\n";
    // RGB is not a standard capability name, and tic keeps such names only with -x. TERMINFO is
    // still unchanged at this point, so use=xterm-256color is resolved from the usual database.
    std::string tic = "tic -x -o '" + database.string() + "' '" + source.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(tic.c_str()), 0);
    const char* before = std::getenv("TERMINFO");
    // Copied because setenv may invalidate the pointer getenv returned. Afterwards the pointer is
    // only tested for null, which tells an unset variable from an empty one.
    std::string kept = before ? before : "";
    ::setenv("TERMINFO", database.c_str(), 1);
    // Both lookups must run while TERMINFO names the private directory. The second also shows that
    // a type tic was not asked to compile there is still found.
    std::optional<TerminfoEntry> direct = lookUpTerminfo("tintshow-direct");
    std::optional<TerminfoEntry> indexed = lookUpTerminfo("xterm-256color");
    // The environment and the directory are put back before the assertions, so a failing one
    // cannot leave later tests with a changed TERMINFO.
    if (before) {
        ::setenv("TERMINFO", kept.c_str(), 1);
    } else {
        ::unsetenv("TERMINFO");
    }
    fs::remove_all(database);
    ASSERT_TRUE(direct && indexed);
    EXPECT_TRUE(direct->directColour);
    // The direct entry builds on xterm-256color, so this shows that the flag comes from the added
    // capabilities and not from the inherited ones.
    EXPECT_FALSE(indexed->directColour);
    EXPECT_TRUE(capabilitiesFor("tintshow-direct", nullptr, nullptr, direct).directColour);
    // NO_COLOR also overrides direct colour that the entry itself claims.
    EXPECT_FALSE(capabilitiesFor("tintshow-direct", nullptr, "1", direct).directColour);
}

// A CP437 terminal announces itself by the codeset of the locale that rules.
TEST(LocaleCharset, CodesetOfTheFirstLocaleVariableSet) {
    struct Case {
        const char *lcAll, *lcCtype, *lang;
        bool cp437;
    };
    // The codeset is what follows the dot, up to any "@" modifier, compared without regard to
    // case: "de_DE.ibm-437@euro" gives "ibm-437", which counts like "IBM437" and "CP437". The
    // first variable that is not empty settles it, even when a later one names CP437.
    const Case cases[] = {
        {nullptr, nullptr, "en_US.CP437", true},
        {nullptr, nullptr, "de_DE.ibm-437@euro", true},
        {nullptr, "en_US.IBM437", "en_US.UTF-8", true},
        {"C.UTF-8", "en_US.IBM437", nullptr, false},  // LC_ALL rules
        {"", "", "en_US.cp437", true},                // empty is not set
        {nullptr, nullptr, "en_US.UTF-8", false},
        {nullptr, nullptr, "C", false},
        {nullptr, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        // In the failure message "-" marks a null variable, so it can be told from an empty one.
        EXPECT_EQ(cp437Locale(c.lcAll, c.lcCtype, c.lang), c.cp437)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " " << (c.lang ? c.lang : "-");
    }
}
