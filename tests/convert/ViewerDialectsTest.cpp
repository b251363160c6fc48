// The viewer shows a file of another dialect as it shows the same file in
// its own codes: the dialect from the extension, from the content, or forced;
// and a SAUCE record that asks for iCE colours gets bright backgrounds.
#include <gtest/gtest.h>

#include <fstream>

#include "convert/Converter.h"
#include "convert/ViewerDialects.h"
#include "tests/convert/Screens.h"
#include "tests/viewer/DisplayFiles.h"
#include "tests/viewer/ViewerFixture.h"
#include "viewer/Driver.h"
#include "viewer/HeadlessSession.h"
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
TEST_F(ViewerDialects, ASauceRecordAsksForBrightBackgrounds) {
    auto shownBright = [](const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
        resetViewerState();
        HeadlessScript script;
        script.otherwise = enterKey;
        std::vector<bool> bright;
        runHeadless([&name] { runViewer(name); }, script, [&](const WaitedScreen&) { bright.push_back(pc::brightBackgrounds()); });
        return !bright.empty() && bright.back();
    };
    std::string record = "SAUCE00" + std::string(87, ' ') + std::string("\x01\x01P\0\x19\0\0\0\0\0\0", 11);
    std::string ice = "\x1b[5;44mx\x1a" + record + '\x01' + std::string(22, '\0');
    std::string blink = "\x1b[5;44mx\x1a" + record + '\x00' + std::string(22, '\0');
    readDialectsInViewer(std::nullopt);
    EXPECT_TRUE(shownBright("ICE.ANS", ice));
    EXPECT_FALSE(shownBright("BLINK.ANS", blink));
    readDialectsInViewer(std::nullopt, true);
    EXPECT_TRUE(shownBright("BLINK.ANS", blink));
}
}  // namespace
