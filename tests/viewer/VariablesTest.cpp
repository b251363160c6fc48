// The simulated variable table: the order of its rows where codes share a
// beginning, the node number rule, the live values, the bell and the codes
// that end the screen row.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/FakeHost.h"
#include "tests/viewer/ViewerFixture.h"
#include "codes/VariableTable.h"

namespace {
class VariablesTest : public ViewerFixture {};

using codes::readsAsPositiveNumber;
using codes::variableTable;

// Every row but the node number row is "@", a word and "@": the shape the
// scanner's lookup relies on.
TEST_F(VariablesTest, EveryRowIsAWordBetweenTwoAts) {
    for (int row = 0; row < codes::variableRowCount; ++row) {
        std::string_view code = variableTable[row].code;
        SCOPED_TRACE(std::string(code));
        EXPECT_EQ(code.front(), '@');
        EXPECT_EQ(code.substr(1).find('@'), row == codes::nodeNumberRow ? std::string_view::npos : code.size() - 2);
    }
    EXPECT_EQ(variableTable[2].code, "@NODE@");  // tried before the node number row
    EXPECT_EQ(variableTable[codes::nodeNumberRow].consumed(), 9u);
}

struct ShownCase {
    const char* line;
    const char* shown;
};

const ShownCase shownCases[] = {
    {"Hello @USER@! ", "Hello John Filesucker!"},
    {"@LAST@ @LASTCALL@ @LASTNEW@ ", "Jones 02/04/95 02/13/95"},
    {"@MEMO@ @MEMO1@ ", "12/25/93 Smooth Dancer (memo 1)"},
    {"@NODE@ ", "2"},
    {"@NODE001@! ", "Fred Flintstone from Bedrock!"},
    {"@NODE5@xy! ", "Fred Flintstone from Bedrock!"},  // nine characters, whatever they are
    {"@NODE5@", "Fred Flintstone from Bedrock"},
    {"@NODE000@ ", "@NODE000@"},
    {"@NODEABC@ ", "@NODEABC@"},
    {"@NODE-1@ ", "@NODE-1@"},
    {"@user@ ", "@user@"},
    {"[@TIME@] [@DATE@] ", "[09:05] [02-03-95]"},
    {"a@BELL@b ", "ab"},
    {"@COMPANY@ @ZIP@ ", "The Really Useful Company, Inc. 90210-1553"},
};

TEST_F(VariablesTest, CodesShowTheirSampleValues) {
    for (const ShownCase& c : shownCases) {
        SCOPED_TRACE(c.line);
        pc::clearTextWindow(session.host);
        showLine(c.line);
        EXPECT_EQ(shownRow(1), c.shown);
    }
}

TEST_F(VariablesTest, LiveValuesAreReadWhenRendered) {
    fake.clock.local = LocalDateTime{2004, 12, 31, 23, 59, 7};
    showLine("@TIME@ @DATE@ ");
    EXPECT_EQ(shownRow(1), "23:59 12-31-04");
}

TEST_F(VariablesTest, BellSoundsOnlyWhileSubstitutionIsOn) {
    showLine("@BELL@ ");
    EXPECT_EQ(fake.presenter.bells, 1);
    driver.substitutionOn = false;
    pc::clearTextWindow(session.host);
    showLine("@BELL@@TIME@ ");
    EXPECT_EQ(fake.presenter.bells, 1);
    EXPECT_EQ(shownRow(1), "@BELL@@TIME@");
}

TEST_F(VariablesTest, ConnectAndModemEndTheScreenRow) {
    showLine("Speed: @CONNECT@rest ");
    EXPECT_EQ(shownRow(1), "Speed: CONNECT 28800 V.34/ARQ/LAPM");
    EXPECT_EQ(shownRow(2), "rest");
    EXPECT_EQ(fake.screen().cursorColumn(), 6);
    pc::moveTo(session.host, 24, 1);
    showLine("@MODEM@tail ");
    EXPECT_EQ(shownRow(23), "US Robotics 28,200 v.34");  // the window scrolled
    EXPECT_EQ(shownRow(24), "tail");
}

TEST_F(VariablesTest, NodeNumberReading) {
    const std::pair<const char*, bool> cases[] = {
        {"001", true}, {"000", false}, {"5@x", true}, {" 7@", true}, {"+2@", true},  {"-1@", false},
        {".5@", true}, {"0.0", false}, {"ABC", false}, {"", false},  {"  ", false}, {"1e0", true},
    };
    for (auto [text, positive] : cases) EXPECT_EQ(readsAsPositiveNumber(text), positive) << '"' << text << '"';
}
}  // namespace
