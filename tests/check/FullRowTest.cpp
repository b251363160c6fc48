// The full-row rule agrees with the viewer: a line whose text ends exactly
// in column 80 (sample values filled in) is followed by an empty row on the
// headless screen, and the check says so; one column less or more does not.
#include <gtest/gtest.h>

#include <algorithm>

#include "check/CheckFile.h"
#include "tests/convert/Screens.h"
#include "tests/viewer/DisplayFiles.h"

namespace {
bool hasFinding(const std::string& bytes, std::string_view id) {
    std::vector<check::Finding> findings = check::checkDisplayBytes(bytes, "F.BBS", "F.BBS", false);
    return std::any_of(findings.begin(), findings.end(), [&](const check::Finding& f) { return f.id == id; });
}

// Whether the viewer shows an empty row between the line and the next.
bool blankRowAfter(const std::string& line) {
    ShownScreens shown = screensOf("FIRST\r\n" + line + "\r\nNEXT\r\n", "F.BBS");
    for (const TextScreen& screen : shown.screens) {
        for (int r = 2; r <= screen.rows(); ++r) {
            if (screen.rowText(r).rfind("NEXT", 0) != 0) continue;
            std::string above = screen.rowText(r - 1);
            return above.find_first_not_of(' ') == std::string::npos;
        }
    }
    ADD_FAILURE() << "NEXT is on no screen";
    return false;
}

TEST(FullRowTest, TheCheckWarnsWhereTheViewerShowsAnEmptyRow) {
    ScratchDirectory scratch;
    struct Case {
        std::string line;
        bool fullRow;
    };
    const Case cases[] = {
        {std::string(80, 'x'), true},
        {std::string(80, 'x') + "    ", true},      // trailing blanks are one blank, which wraps
        {"@USER@" + std::string(65, 'x'), true},   // a 15-column sample value and 65 columns
        {"@1F@" + std::string(80, 'x') + "@07@", true},  // colour codes take no column
        {std::string(79, 'x'), false},
        {std::string(81, 'x'), false},
        {std::string(160, 'x'), true},
        {std::string(80, 'x') + "@CLS@", false},
    };
    for (const Case& c : cases) {
        if (c.line.find("@CLS@") == std::string::npos) {
            EXPECT_EQ(blankRowAfter(c.line), c.fullRow) << c.line;
        }
        EXPECT_EQ(hasFinding(c.line + "\r\n", "full-row"), c.fullRow) << c.line;
    }
}
}  // namespace
