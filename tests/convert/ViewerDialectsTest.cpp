// The viewer shows a file of another dialect as it shows the same file in
// its own codes: the dialect from the extension, from the content, or forced.
#include <gtest/gtest.h>

#include "convert/Converter.h"
#include "convert/ViewerDialects.h"
#include "tests/convert/Screens.h"
#include "tests/viewer/DisplayFiles.h"
#include "viewer/Loader.h"

using codes::Dialect;

namespace {
class ViewerDialects : public ::testing::Test {
protected:
    ~ViewerDialects() override { installDialectReader({}); }
    // The screens after the start prompt, which names the file.
    static ShownScreens pages(ShownScreens shown) {
        if (!shown.screens.empty()) shown.screens.erase(shown.screens.begin());
        return shown;
    }
    ScratchDirectory scratch;
};

TEST_F(ViewerDialects, EachDialectShowsAsTheSameFileInOurCodes) {
    std::string welcome = readBytes(std::string(TINTSHOW_SOURCE_DIR) + "/examples/WELCOME.BBS");
    ShownScreens wanted = pages(screensOf(welcome));
    readDialectsInViewer(std::nullopt);
    struct Case {
        Dialect dialect;
        std::string name;
    };
    for (const Case& c : {Case{Dialect::pcboard, "WELCOME.PCB"}, Case{Dialect::ansi, "WELCOME.ANS"},
                          Case{Dialect::pipe, "WELCOME.TXT"}, Case{Dialect::ctrlA, "WELCOME.MSG"}}) {
        std::string bytes = convertDialect(welcome, Dialect::wildcat, c.dialect).bytes;
        EXPECT_EQ(screenDifference(wanted, pages(screensOf(bytes, c.name))), "") << c.name;
    }
    // Forced, whatever the name says.
    readDialectsInViewer(Dialect::pipe);
    EXPECT_EQ(screenDifference(wanted, pages(screensOf(convertDialect(welcome, Dialect::wildcat, Dialect::pipe).bytes))), "");
}
}  // namespace
