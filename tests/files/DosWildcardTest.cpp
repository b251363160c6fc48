// DOS wildcard matching on a table of (pattern, name, match) cases.
#include <gtest/gtest.h>

#include "files/DosWildcard.h"

namespace {
struct MatchCase {
    const char* pattern;
    const char* name;
    bool matches;
};

constexpr MatchCase matchCases[] = {
    {"*.*", "news.bbs", true},                 // everything
    {"*.*", "README", true},                   // also names without an extension
    {"*.*", ".", true},                        // and the directory's own entries
    {"*", "README", true},                     // no "." in the pattern: no extension
    {"*", "news.bbs", false},                  //
    {"*", "..", true},                         //
    {"*.BBS", "news.bbs", true},               // compared upper-cased
    {"*.bbs", "NEWS.BBS", true},               //
    {"*.BBS", "news.bb", false},               //
    {"*.BBS", "news.bbsx", false},             //
    {"NEWS.BBS", "news.bbs", true},            // no wildcards
    {"NEWS.BBS", "news.bbs.old", false},       //
    {"N?WS.BBS", "news.bbs", true},            // "?" is one character
    {"N?WS.BBS", "nws.bbs", false},            //
    {"NEWS?.BBS", "news.bbs", true},           // or nothing at the end of a part
    {"NEWS??.B??", "news.b", true},            //
    {"NEW?S.BBS", "news.bbs", false},          // but not in the middle
    {"N*S.BBS", "nxxxxx.bbs", true},           // "*" takes the rest of its part
    {"N*.B*", "news.bbs", true},               //
    {"*.B*", "news", false},                   // the extension part still counts
    {"NEWS.", "news", true},                   // an empty extension
    {"NEWS.", "news.bbs", false},              //
    {"*.", "readme", true},                    //
    {"*.BBS", "welcome.screen.bbs", true},     // long names split at the last "."
    {"WELCOME.*", "welcome.screen.bbs", false},  //
    {"WELCOME.SCREEN.*", "welcome.screen.bbs", true},  //
    {"*.SCREEN", "welcome.screen.bbs", false},  //
    {"*.BBS", ".hidden.bbs", true},            // a hidden name has an empty name part
    {"*", ".profile", false},                  //
    {"???.BBS", "ab.bbs", true},               //
    {"???.BBS", "abcd.bbs", false},            //
    {"", "news.bbs", false},                   // an empty pattern matches nothing
    {"*.BBS", "trail.bbs ", true},             // trailing blanks read as the padding
    {"NEWS.BBS", "news .bbs", true},           //
    {"NEWS.BBS", " news.bbs", false},          // leading ones do not
};

TEST(DosWildcard, MatchesByDosRules) {
    for (const MatchCase& c : matchCases)
        EXPECT_EQ(dosNameMatches(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

TEST(DosWildcard, UpperCasesOnlyAsciiLetters) {
    EXPECT_EQ(dosUpperCase("news-1.bbs"), "NEWS-1.BBS");
    EXPECT_EQ(dosUpperCase("\xe9t\xe9.txt"), "\xe9T\xe9.TXT");
}
}  // namespace
