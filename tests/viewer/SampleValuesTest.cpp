// Every code of the simulated variable table with its exact sample text, as
// the interpreter puts it on the screen: one row of this table per code, so
// a changed or missing value shows which code it is.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/FakeHost.h"
#include "tests/viewer/ViewerFixture.h"

namespace {
// Feeds each row of one table through the fixture's showLine twice over, once with substitution on
// and once with it off, and reads the result back from the fake screen. The first test expects the
// sample text, the second the code itself, so a code added to the table is checked both ways. Each
// pass clears the window first, which keeps the rows independent of one another.
class SampleValuesTest : public ViewerFixture {};

struct Sample {
    // Written with both at signs, because the second test expects exactly this text on the screen.
    const char* code;
    // An empty string means that the code leaves no text, so the two brackets meet.
    const char* shown;
};

// The fake clock stands at 09:05:33 on 3 February 1995; "@NODE001@" is the
// node number code; "@BELL@" shows nothing.
const Sample samples[] = {
        {"@TIME@", "09:05"},
        {"@DATE@", "02-03-95"},
        {"@NODE@", "2"},
        {"@NODE001@", "Fred Flintstone from Bedrock"},
        {"@BBS@", "The Greatest BBS Ever"},
        {"@SYSOP@", "Bored Operator"},
        {"@CALLS@", "131"},
        {"@VER@", "4.10MP"},
        {"@LASTCALL@", "02/04/95"},
        {"@BDATE@", "03/21/45"},
        {"@CPU@", "IBM 386 Clone"},
        {"@LEFT@", "44"},
        {"@FROM@", "Los Angeles, CA"},
        {"@CITY@", "Los Angeles"},
        {"@STATE@", "CA"},
        {"@UPK@", "61"},
        {"@DOWNK@", "1523"},
        {"@UPS@", "14"},
        {"@DOWNS@", "109"},
        {"@USER@", "John Filesucker"},
        {"@MEMO@", "12/25/93"},
        {"@SEC@", "WC10"},
        {"@LASTNEW@", "02/13/95"},
        {"@SINCE@", "01/15/87"},
        {"@PHONE@", "213-555-8505"},
        {"@DATA@", "213-555-8888"},
        {"@FAX@", "213-555-9999"},
        {"@FIRST@", "John"},
        {"@LAST@", "Jones"},
        {"@USERID@", "21604"},
        {"@BELL@", ""},
        {"@MLEVEL@", "10"},
        {"@TIMEON@", "25"},
        {"@EXDATE@", "12/31/99"},
        {"@CONF@", "25"},
        {"@MEMO1@", "Smooth Dancer (memo 1)"},
        {"@MEMO2@", "Great Dresser (memo 2)"},
        {"@MEMO3@", "Elegant Raconteur (memo 3)"},
        {"@MEMO4@", "Master Chef (memo 4)"},
        {"@MEMO5@", "Legendary Lover (memo 5)"},
        {"@PREVON@", "Tam Vesker from Harbour Software"},
        {"@TCALLS@", "501,220"},
        {"@TMSG@", "13,220"},
        {"@TUSER@", "2,150"},
        {"@TFILE@", "17,456"},
        {"@MAXDL@", "99"},
        {"@MAXDK@", "2500"},
        {"@LASTON@", "02/13/95"},
        {"@ADDR1@", "101 Any Street, N.W."},
        {"@ADDR2@", "Apartment 3-G"},
        {"@ALIAS@", "Igor, the Masked Bandit"},
        {"@ZIP@", "90210-1553"},
        {"@ACCBAL@", "75.00"},
        {"@NETBAL@", "35.50"},
        {"@CONFOP@", "Russell Chatter"},
        {"@COMPANY@", "The Really Useful Company, Inc."},
        {"@BAUD@", "28800"},
        {"@DLKLIMIT@", "9999"},
        {"@DAYBYTES@", "251"},
        {"@PROTOCOL@", "Zmodem"},
        {"@EXPDAYS@", "45"},
        {"@MAXRATIO@", "10"},
        {"@KBLEFT@", "850"},
        {"@MSGSLEFT@", "235"},
        {"@ID@", "QUILL"},
        {"@INCHAT@", "14"},
        {"@CALLID@", "213-555-1212"},
        {"@CONNECT@", "CONNECT 28800 V.34/ARQ/LAPM"},
        {"@MODEM@", "US Robotics 28,200 v.34"},
};

TEST_F(SampleValuesTest, EachCodeShowsItsSampleText) {
    for (const Sample& s : samples) {
        // The checks below are EXPECTs, so a failing code is named by this trace and the loop
        // still goes on to the rest.
        SCOPED_TRACE(s.code);
        // The expectations read row 1, so each code has to start on an empty window rather than
        // below the one before.
        pc::clearTextWindow(session.host);
        // shownRow trims trailing blanks, so the closing bracket is what makes a stray blank at
        // the end of a value visible.
        showLine(std::string("<") + s.code + "> ");
        // A std::string makes the comparisons below go by content; two const char pointers would
        // be compared by address.
        std::string code = s.code;
        bool endsRow = code == "@CONNECT@" || code == "@MODEM@";
        // "@TIME@" gives "<09:05>" and "@BELL@" gives "<>", while "@MODEM@" leaves row 1 without
        // its closing bracket.
        EXPECT_EQ(shownRow(1), std::string("<") + s.shown + (endsRow ? "" : ">"));
        if (endsRow) {
            // The bracket alone here shows that the text after the code carries on at the start of
            // the next row.
            EXPECT_EQ(shownRow(2), ">");
        }
    }
}

TEST_F(SampleValuesTest, WithoutSubstitutionEachCodeIsShownAsWritten) {
    // showLine hands this flag to a new interpreter on each call, so setting it once covers the
    // whole loop.
    driver.substitutionOn = false;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.code);
        pc::clearTextWindow(session.host);
        showLine(std::string(s.code) + " ");
        EXPECT_EQ(shownRow(1), s.code);
    }
}
}  // namespace
