// The 69 variable codes in the order they are tried.
#include "codes/VariableTable.h"

#include <iterator>

namespace codes {

using enum VariableOutput;

// clang-format off
const VariableRow variableTable[variableRowCount] = {
    {"@TIME@",     timeOfDay,   ""},                                 //  1
    {"@DATE@",     date,        ""},                                 //  2
    {"@NODE@",     text,        "2"},                                //  3
    {"@NODEnnn?",  nodeNumber,  "Fred Flintstone from Bedrock"},     //  4
    {"@BBS@",      text,        "The Greatest BBS Ever"},            //  5
    {"@SYSOP@",    text,        "Bored Operator"},                   //  6
    {"@CALLS@",    text,        "131"},                              //  7
    {"@VER@",      text,        "4.10MP"},                           //  8
    {"@LASTCALL@", text,        "02/04/95"},                         //  9
    {"@BDATE@",    text,        "03/21/45"},                         // 10
    {"@CPU@",      text,        "IBM 386 Clone"},                    // 11
    {"@LEFT@",     text,        "44"},                               // 12
    {"@FROM@",     text,        "Los Angeles, CA"},                  // 13
    {"@CITY@",     text,        "Los Angeles"},                      // 14
    {"@STATE@",    text,        "CA"},                               // 15
    {"@UPK@",      text,        "61"},                               // 16
    {"@DOWNK@",    text,        "1523"},                             // 17
    {"@UPS@",      text,        "14"},                               // 18
    {"@DOWNS@",    text,        "109"},                              // 19
    {"@USER@",     text,        "John Filesucker"},                  // 20
    {"@MEMO@",     text,        "12/25/93"},                         // 21
    {"@SEC@",      text,        "WC10"},                             // 22
    {"@LASTNEW@",  text,        "02/13/95"},                         // 23
    {"@SINCE@",    text,        "01/15/87"},                         // 24
    {"@PHONE@",    text,        "213-555-8505"},                     // 25
    {"@DATA@",     text,        "213-555-8888"},                     // 26
    {"@FAX@",      text,        "213-555-9999"},                     // 27
    {"@FIRST@",    text,        "John"},                             // 28
    {"@LAST@",     text,        "Jones"},                            // 29
    {"@USERID@",   text,        "21604"},                            // 30
    {"@BELL@",     bell,        ""},                                 // 31
    {"@MLEVEL@",   text,        "10"},                               // 32
    {"@TIMEON@",   text,        "25"},                               // 33
    {"@EXDATE@",   text,        "12/31/99"},                         // 34
    {"@CONF@",     text,        "25"},                               // 35
    {"@MEMO1@",    text,        "Smooth Dancer (memo 1)"},           // 36
    {"@MEMO2@",    text,        "Great Dresser (memo 2)"},           // 37
    {"@MEMO3@",    text,        "Elegant Raconteur (memo 3)"},       // 38
    {"@MEMO4@",    text,        "Master Chef (memo 4)"},             // 39
    {"@MEMO5@",    text,        "Legendary Lover (memo 5)"},         // 40
    {"@PREVON@",   text,        "Tam Vesker from Harbour Software"}, // 41
    {"@TCALLS@",   text,        "501,220"},                          // 42
    {"@TMSG@",     text,        "13,220"},                           // 43
    {"@TUSER@",    text,        "2,150"},                            // 44
    {"@TFILE@",    text,        "17,456"},                           // 45
    {"@MAXDL@",    text,        "99"},                               // 46
    {"@MAXDK@",    text,        "2500"},                             // 47
    {"@LASTON@",   text,        "02/13/95"},                         // 48
    {"@ADDR1@",    text,        "101 Any Street, N.W."},             // 49
    {"@ADDR2@",    text,        "Apartment 3-G"},                    // 50
    {"@ALIAS@",    text,        "Igor, the Masked Bandit"},          // 51
    {"@ZIP@",      text,        "90210-1553"},                       // 52
    {"@ACCBAL@",   text,        "75.00"},                            // 53
    {"@NETBAL@",   text,        "35.50"},                            // 54
    {"@CONFOP@",   text,        "Russell Chatter"},                  // 55
    {"@COMPANY@",  text,        "The Really Useful Company, Inc."},  // 56
    {"@BAUD@",     text,        "28800"},                            // 57
    {"@DLKLIMIT@", text,        "9999"},                             // 58
    {"@DAYBYTES@", text,        "251"},                              // 59
    {"@PROTOCOL@", text,        "Zmodem"},                           // 60
    {"@EXPDAYS@",  text,        "45"},                               // 61
    {"@MAXRATIO@", text,        "10"},                               // 62
    {"@KBLEFT@",   text,        "850"},                              // 63
    {"@MSGSLEFT@", text,        "235"},                              // 64
    {"@ID@",       text,        "QUILL"},                            // 65
    {"@INCHAT@",   text,        "14"},                               // 66
    {"@CALLID@",   text,        "213-555-1212"},                     // 67
    {"@CONNECT@",  textLineEnd, "CONNECT 28800 V.34/ARQ/LAPM"},      // 68
    {"@MODEM@",    textLineEnd, "US Robotics 28,200 v.34"},          // 69
};
// clang-format on

static_assert(std::size(variableTable) == variableRowCount);

// The value itself is not worked out: a number is above 0 when it has no minus sign and holds a
// digit other than 0, so text of any length is judged without overflow. Empty text gives false.
// The node number match passes the characters after "@NODE", which may be fewer than three at a
// line's end.
bool readsAsPositiveNumber(std::string_view number) {
    // One position runs through blanks, sign and digits in that order, so a blank after the sign
    // ends the number: "- 5" has no digits and gives false. A tab is not skipped.
    std::size_t at = 0;
    while (at < number.size() && number[at] == ' ') ++at;
    bool negative = false;
    // The bounds test comes first because text of blanks alone leaves the position at its end. One
    // sign at most is taken: in "+-5" the "-" then stops the digit loop before a digit is seen,
    // which gives false.
    if (at < number.size() && (number[at] == '+' || number[at] == '-')) negative = number[at++] == '-';
    // Zeros alone are not enough: "007" sets this at the 7, while "000" and "0.0" leave it false.
    bool nonZeroDigit = false;
    bool pointSeen = false;
    // Goes on from where the sign left off and stops at the first character that cannot belong to
    // the number.
    for (; at < number.size(); ++at) {
        char c = number[at];
        // A second point fails this test and the digit test, so it ends the number. A point needs
        // no digit before it: ".5" counts as above 0.
        if (c == '.' && !pointSeen) {
            pointSeen = true;
        } else if (c >= '0' && c <= '9') {
            nonZeroDigit = nonZeroDigit || c != '0';
        } else {
            // What follows the number is ignored rather than refused: "12x" is true by its 12, but
            // "x12" and "0x1" are false because the loop ends before a digit other than 0.
            break;
        }
    }
    // Both conditions are needed: "-05" has a digit other than 0 but is negative, and "+00" is not
    // negative but has no such digit.
    return nonZeroDigit && !negative;
}

// The width follows from the kind of output first, since the rows for the time and the date hold
// an empty sample and their size would give 0.
std::size_t sampleWidth(const VariableRow& row) {
    switch (row.output) {
        // Fixed, as both hours and minutes take two digits; a change of the clock's format has to
        // be made here too.
        case timeOfDay: return 5;  // hh:mm
        case date: return 8;       // mm-dd-yy
        // A bell takes up no column, so what follows it stands where it would without the code.
        case bell: return 0;
        // Takes in text, textLineEnd and nodeNumber. The samples are plain ASCII, so bytes equal
        // columns: "CA" gives 2, and the "@CONNECT@" sample gives 27 with its line end not
        // counted. The node row gives its sample's 28, not the 9 characters of its code.
        default: return row.sample.size();
    }
}

}  // namespace codes
