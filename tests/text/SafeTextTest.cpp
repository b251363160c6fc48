// safeText: what a terminal may be sent of outside text, and what it shows instead.
#include <gtest/gtest.h>

#include <string>

#include "text/SafeText.h"

namespace {
struct Case {
    std::string in;
    std::string shown;
};

TEST(SafeText, ShowsEveryControlAsAVisibleEscape) {
    const Case cases[] = {
        {"MENU.BBS", "MENU.BBS"},
        {"", ""},
        {"a\x1b]0;pwned\x07z", "a^[]0;pwned^Gz"},           // OSC that would set the title
        {"\x1b[2J\x1b[H", "^[[2J^[[H"},                     // CSI that would clear the screen
        {std::string("\0\r\n\t\x7f", 5), "^@^M^J^I^?"},
        {"\x9b" "2J", "\\x9B2J"},                            // a raw C1 CSI
        {"\xc2\x9b" "2J", "\\u009B2J"},                      // the same C1 as UTF-8
        {"\xc2\x85", "\\u0085"},
        {"M\xc3\xa9nu \xe2\x96\x88 \xf0\x9f\x98\x80", "M\xc3\xa9nu \xe2\x96\x88 \xf0\x9f\x98\x80"},  // printable UTF-8 kept
        {"abc\xe2\x80\xaegpj.exe", "abc\\u202Egpj.exe"},    // right-to-left override
        {"\xe2\x80\xa8", "\\u2028"},
        {"\xc0\xaf", "\\xC0\\xAF"},                          // overlong
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                 // a surrogate
        {"\xe2\x96", "\\xE2\\x96"},                          // cut short at the end
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},        // past U+10FFFF
        {"back\\slash", "back\\slash"},
    };
    for (const Case& c : cases) EXPECT_EQ(safeText(c.in), c.shown) << c.shown;
}

TEST(SafeText, NoByteOfAnyInputIsAControl) {
    std::string every;
    for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
    every += "\xc2\x80\xc2\x9f\xe2\x81\xa6";
    for (unsigned char c : safeText(every)) {
        EXPECT_FALSE(c < 0x20 || c == 0x7f) << int(c);
    }
    std::string shown = safeText(every);
    EXPECT_EQ(shown.find("\xc2\x80"), std::string::npos);
    EXPECT_EQ(shown.find("\xc2\x9f"), std::string::npos);
}
}  // namespace
