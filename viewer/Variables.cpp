// The 69 variable codes in the order they are tried, and their lookup.
#include "viewer/Variables.h"

#include <cstdio>

#include "platform/host/Host.h"

using enum VariableOutput;

// clang-format off
const VariableRow variableTable[variableRowCount] = {
    {"@TIME@",      6, timeOfDay,   ""},                                  //  1
    {"@DATE@",      6, date,        ""},                                  //  2
    {"@NODE@",      6, text,        "2"},                                 //  3
    {"@NODE",       9, nodeNumber,  "Fred Flintstone from Bedrock"},      //  4 "@NODE" + 3 digits + 1
    {"@BBS@",       5, text,        "The Greatest BBS Ever"},             //  5
    {"@SYSOP@",     7, text,        "Bored Operator"},                    //  6
    {"@CALLS@",     7, text,        "131"},                               //  7
    {"@VER@",       5, text,        "4.10MP"},                            //  8
    {"@LASTCALL@", 10, text,        "02/04/95"},                          //  9
    {"@BDATE@",     7, text,        "03/21/45"},                          // 10
    {"@CPU@",       5, text,        "IBM 386 Clone"},                     // 11
    {"@LEFT@",      6, text,        "44"},                                // 12
    {"@FROM@",      6, text,        "Los Angeles, CA"},                   // 13
    {"@CITY@",      6, text,        "Los Angeles"},                       // 14
    {"@STATE@",     7, text,        "CA"},                                // 15
    {"@UPK@",       5, text,        "61"},                                // 16
    {"@DOWNK@",     7, text,        "1523"},                              // 17
    {"@UPS@",       5, text,        "14"},                                // 18
    {"@DOWNS@",     7, text,        "109"},                               // 19
    {"@USER@",      6, text,        "John Filesucker"},                   // 20
    {"@MEMO@",      6, text,        "12/25/93"},                          // 21
    {"@SEC@",       5, text,        "WC10"},                              // 22
    {"@LASTNEW@",   9, text,        "02/13/95"},                          // 23
    {"@SINCE@",     7, text,        "01/15/87"},                          // 24
    {"@PHONE@",     7, text,        "213-555-8505"},                      // 25
    {"@DATA@",      6, text,        "213-555-8888"},                      // 26
    {"@FAX@",       5, text,        "213-555-9999"},                      // 27
    {"@FIRST@",     7, text,        "John"},                              // 28
    {"@LAST@",      6, text,        "Jones"},                             // 29
    {"@USERID@",    8, text,        "21604"},                             // 30
    {"@BELL@",      6, bell,        ""},                                  // 31
    {"@MLEVEL@",    8, text,        "10"},                                // 32
    {"@TIMEON@",    8, text,        "25"},                                // 33
    {"@EXDATE@",    8, text,        "12/31/99"},                          // 34
    {"@CONF@",      6, text,        "25"},                                // 35
    {"@MEMO1@",     7, text,        "Smooth Dancer (memo 1)"},            // 36
    {"@MEMO2@",     7, text,        "Great Dresser (memo 2)"},            // 37
    {"@MEMO3@",     7, text,        "Elegant Raconteur (memo 3)"},        // 38
    {"@MEMO4@",     7, text,        "Master Chef (memo 4)"},              // 39
    {"@MEMO5@",     7, text,        "Legendary Lover (memo 5)"},          // 40
    {"@PREVON@",    8, text,        "Tam Vesker from Mustang Software"},  // 41
    {"@TCALLS@",    8, text,        "501,220"},                           // 42
    {"@TMSG@",      6, text,        "13,220"},                            // 43
    {"@TUSER@",     7, text,        "2,150"},                             // 44
    {"@TFILE@",     7, text,        "17,456"},                            // 45
    {"@MAXDL@",     7, text,        "99"},                                // 46
    {"@MAXDK@",     7, text,        "2500"},                              // 47
    {"@LASTON@",    8, text,        "02/13/95"},                          // 48
    {"@ADDR1@",     7, text,        "101 Any Street, N.W."},              // 49
    {"@ADDR2@",     7, text,        "Apartment 3-G"},                     // 50
    {"@ALIAS@",     7, text,        "Igor, the Masked Bandit"},           // 51
    {"@ZIP@",       5, text,        "90210-1553"},                        // 52
    {"@ACCBAL@",    8, text,        "75.00"},                             // 53
    {"@NETBAL@",    8, text,        "35.50"},                             // 54
    {"@CONFOP@",    8, text,        "Russell Chatter"},                   // 55
    {"@COMPANY@",   9, text,        "The Really Useful Company, Inc."},   // 56
    {"@BAUD@",      6, text,        "28800"},                             // 57
    {"@DLKLIMIT@", 10, text,        "9999"},                              // 58
    {"@DAYBYTES@", 10, text,        "251"},                               // 59
    {"@PROTOCOL@", 10, text,        "Zmodem"},                            // 60
    {"@EXPDAYS@",   9, text,        "45"},                                // 61
    {"@MAXRATIO@", 10, text,        "10"},                                // 62
    {"@KBLEFT@",    8, text,        "850"},                               // 63
    {"@MSGSLEFT@", 10, text,        "235"},                               // 64
    {"@ID@",        4, text,        "QUILL"},                             // 65
    {"@INCHAT@",    8, text,        "14"},                                // 66
    {"@CALLID@",    8, text,        "213-555-1212"},                      // 67
    {"@CONNECT@",   9, textLineEnd, "CONNECT 28800 V.34/ARQ/LAPM"},       // 68
    {"@MODEM@",     7, textLineEnd, "US Robotics 28,200 v.34"},           // 69
};
// clang-format on

namespace {
// Keeps the last two decimal digits and pads with a zero, so 7 becomes "07" and 1995 becomes "95";
// the date relies on this to drop the century.
std::string twoDigits(int value) {
    char digits[12];
    std::snprintf(digits, sizeof digits, "%02d", value % 100);
    return digits;
}

// Decides whether a row applies without writing anything, so a failed row leaves the screen
// untouched and the search can go on.
bool matches(const VariableRow& row, std::string_view pending) {
    // Only the front is compared, letter case included, so further text may follow the code. When
    // the pending text is shorter than the code, the piece taken is shorter too and cannot be
    // equal.
    if (pending.substr(0, row.code.size()) != row.code) return false;
    if (row.output != nodeNumber) return true;
    // The comparison above proves that the code's five characters are present, so this substr
    // cannot start past the end; it may yield fewer than three characters, and an empty piece is
    // no number. "@NODE 12@" tests " 12" and matches, while "@NODE000@" tests "000" and does not.
    return readsAsPositiveNumber(pending.substr(row.code.size(), 3));
}

// Runs only after a match. The clock and bell rows carry an empty sample because their output is
// made here instead.
void writeOutput(const VariableRow& row) {
    switch (row.output) {
        case text:
            pc::print(row.sample);
            break;
        case textLineEnd:
            pc::print(row.sample);
            pc::lineEnd();
            break;
        // The digits in the code only decide the match; they are not shown. "@NODE 12@" and "@NODE
        // 7@" both print the same sample.
        case nodeNumber:
            pc::print(row.sample);
            break;
        case timeOfDay: {
            // One reading supplies both parts, so hour and minute belong to the same moment; 9 and
            // 5 print as "09:05".
            LocalDateTime now = pc::localNow();
            pc::print(twoDigits(now.hour) + ":" + twoDigits(now.minute));
            break;
        }
        case date: {
            // The date is read once for each of its two pieces.
            LocalDateTime monthDay = pc::localNow();
            std::string first = twoDigits(monthDay.month) + "-" + twoDigits(monthDay.day) + "-";
            LocalDateTime year = pc::localNow();
            // Nothing is printed until both readings are done, so the date goes out in one piece:
            // month 2, day 13 and year 1995 give "02-13-95".
            pc::print(first + twoDigits(year.year));
            break;
        }
        case bell:
            pc::bell();
            break;
    }
}
}  // namespace

// Judges the sign of the value without converting it: a number is above 0 when it has a nonzero
// digit and no minus. With no arithmetic involved, a long run of digits cannot overflow, and empty
// or blank text yields false.
bool readsAsPositiveNumber(std::string_view number) {
    std::size_t at = 0;
    while (at < number.size() && number[at] == ' ') ++at;
    bool negative = false;
    // Either sign is stepped over, but only one and only after the blanks; a second sign ends the
    // number in the loop below, so "+-5" is false.
    if (at < number.size() && (number[at] == '+' || number[at] == '-')) negative = number[at++] == '-';
    bool nonZeroDigit = false;
    bool pointSeen = false;
    for (; at < number.size(); ++at) {
        char c = number[at];
        // Only the first point belongs to the number. "0.5" is true through its 5, whereas "0..5"
        // stops at the second point with only a zero seen and is false.
        if (c == '.' && !pointSeen) {
            pointSeen = true;
        } else if (c >= '0' && c <= '9') {
            // Once set, the flag stays set, so the zeros after the 1 in "100" do not undo it.
            nonZeroDigit = nonZeroDigit || c != '0';
        } else {
            // A foreign character ends the number rather than spoiling it: "12@" counts as 12,
            // while "@12" stops before any digit and is false.
            break;
        }
    }
    return nonZeroDigit && !negative;
}

// The count returned measures the code in the file, not the text printed: "@UPK@" prints "61" but
// returns 5.
int lookupVariable(const std::string& pendingText) {
    // No text can match two of the present rows, since the closing "@" separates codes such as
    // "@MEMO@" and "@MEMO1@", and "@NODE" also needs a number. A new code that is the beginning of
    // another would have to stand after the longer one, because the first match ends the search.
    for (const VariableRow& row : variableTable) {
        if (matches(row, pendingText)) {
            writeOutput(row);
            return row.consumed;
        }
    }
    // Every row consumes at least 4 characters, so 0 cannot be confused with a match, not even for
    // the bell, which prints nothing yet returns 6.
    return 0;
}
