// Each dialect's own forms read as what they mean: converted to our codes,
// a line of pipe, Ctrl-A, PCBoard or ANSI codes gives the colours, controls
// and variables its dialect gives them, with no warning. The round trips
// only show that writing and reading agree; this pins what they agree on.
#include <gtest/gtest.h>

#include "convert/Converter.h"

using codes::Dialect;

TEST(Meaning, NativeFormsBecomeTheirCounterparts) {
    struct Case {
        Dialect from;
        std::string input;
        std::string wildcat;
    };
    const Case cases[] = {
        // Foreground and background apart; 24-31 blink; |CR ends the line.
        {Dialect::pipe, "|14|17Hi|24x|08|CLy|PA|CRz", "@1E@Hi@8E@x@88@@CLS@y@PAUSE@\r\nz\r\n"},
        // High intensity and blink stay on until "normal"; digits in ANSI order (4 is blue).
        {Dialect::ctrlA, "\x01h\x01y\x01" "4Hi\x01i!\x01n\x01rN\x01Lz\x01p", "@1E@Hi@9E@!@04@N@CLS@z@PAUSE@\r\n"},
        // @X00 saves the colour and @XFF brings it back.
        {Dialect::pcboard, "@X1EHi@X00@X4Fred@XFFback@CLS@@MORE@@WAIT@@BEEP@@POFF@",
         "@1E@Hi@4F@red@1E@back@CLS@@PAUSE@@ENTER@@BELL@@NOPAUSE@\r\n"},
        {Dialect::pcboard, "@USER@ @FIRST@ @CITY@ @BOARDNAME@ @SYSOPNAME@ @TIMELEFT@ @DATE@ @TIME@",
         "@USER@ @FIRST@ @CITY@ @BBS@ @SYSOP@ @LEFT@ @DATE@ @TIME@\r\n"},
        // A clear before any text; positions on the grid; red is PC colour 4.
        {Dialect::ansi, "\x1b[2J\x1b[1;33;44mHi\x1b[0m x\x1b[3;5H\x1b[31mred\r\n", "@CLS@@1E@Hi@07@ x\r\n\r\n    @04@red@07@\r\n"},
        // A bell sounds where the cursor stood, even past the art's last row.
        {Dialect::ansi, "a\x07" "bc\x1b[D\x07\x1b[2B\x07", "a@BELL@b@BELL@c\r\n@BELL@\r\n"},
    };
    for (const Case& c : cases) {
        Conversion got = convertDialect(c.input, c.from, Dialect::wildcat);
        EXPECT_EQ(got.bytes, c.wildcat) << dialectName(c.from) << ": " << c.input;
        EXPECT_TRUE(got.warnings.empty()) << got.warnings.front().message;
    }
}
