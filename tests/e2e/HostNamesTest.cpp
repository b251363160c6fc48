// Names that only the host can hold, through the whole program: every file
// of the listing is shown exactly once, each by its own content, whatever
// its case, blanks or colon.
#include <map>
#include <string>

#include "tests/e2e/FailureFixture.h"

TEST_F(FailureTest, EveryListedFileIsShownOnceByItsOwnName) {
    const std::map<std::string, std::string> files = {
        {"Upper.BBS", "FILE upper case"}, {"upper.bbs", "FILE lower case"}, {" lead.bbs", "FILE leading blank"},
        {"trail.bbs ", "FILE trailing blank"}, {"a:b.bbs", "FILE colon"}, {"caf\xe9.bbs", "FILE high byte"},
    };
    for (const auto& [name, content] : files) writeBytes(name, content + "\r\n");
    start({"*.BBS"});
    std::map<std::string, int> shown;
    for (std::size_t i = 0; i < files.size(); ++i) {
        int promptRow = i == 0 ? 10 : 5;
        ASSERT_TRUE(waitForRowText(promptRow, "Strike any key to begin")) << screenDump();
        session.send(" ");
        ASSERT_TRUE(waitForRowStart(1, "FILE ")) << screenDump();
        ASSERT_TRUE(waitForRowText(25, "END OF FILE")) << screenDump();
        std::string row = session.rowText(1);
        ++shown[row.substr(0, row.find_last_not_of(' ') + 1)];
        session.send(" ");
    }
    expectTerminalGivenBack();
    std::map<std::string, int> expected;
    for (const auto& entry : files) expected[entry.second] = 1;
    EXPECT_EQ(shown, expected);
}
