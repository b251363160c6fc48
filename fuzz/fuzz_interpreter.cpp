// Fuzzes the display-code interpreter: random lines rendered into the screen
// model as the pager shows them, in the text window (rows 1 to 24) under the
// status bar on row 25. Nothing may crash or throw, the cursor and the
// colours stay in range, the window stays as the pager set it, and the
// status bar is never touched: no code and no prompt writes outside the
// window.
//
// Input: one byte of settings (bit 0: substitution on; bits 1-3: keys typed
// ahead; bits 4-6: answers given to the prompts), those key bytes, then the
// lines of a display file separated by CR.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/Messages.h"
#include "fuzz/FuzzHost.h"
#include "platform/Host.h"
#include "viewer/Driver.h"
#include "viewer/Interpreter.h"
#include "viewer/Pager.h"

using fuzzing::require;

namespace {
constexpr int screenRows = 25;
constexpr int windowBottom = screenRows - 1;

// The line as the loader gives it back: trailing blanks replaced by one.
std::string asFetched(std::string_view stored) {
    std::string line(stored);
    line.erase(line.find_last_not_of(' ') + 1);
    line.push_back(' ');
    return line;
}

void checkScreen(const TextScreen& screen, const Row& statusRow) {
    require(screen.windowTop() == 1 && screen.windowBottom() == windowBottom);
    require(screen.cursorRow() >= 1 && screen.cursorRow() <= windowBottom);
    require(screen.cursorColumn() >= 1 && screen.cursorColumn() <= screenColumns);
    require(screen.foreground() >= 0 && screen.foreground() <= 31);
    require(screen.background() >= 0 && screen.background() <= 7);
    require(screen.row(screenRows) == statusRow);

    const TextColour& colour = interpreter.textColour;
    require(colour.foreground >= 0 && colour.foreground <= 31);
    require(colour.background >= 0 && colour.background <= 7);
    require(interpreter.lineDelay >= 0 && interpreter.lineDelay <= 24000 && interpreter.lineDelay % 3000 == 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto settings = static_cast<unsigned char>(input[0]);
    input.remove_prefix(1);

    fuzzing::FuzzHost fuzzHost(screenRows);
    std::size_t typedCount = (settings >> 1) & 7;
    std::size_t answerCount = (settings >> 4) & 7;
    for (std::size_t i = 0; i < typedCount && !input.empty(); ++i, input.remove_prefix(1))
        fuzzHost.keyboard.typed.push_back(fuzzing::keyFromByte(static_cast<unsigned char>(input[0])));
    for (std::size_t i = 0; i < answerCount && !input.empty(); ++i, input.remove_prefix(1))
        fuzzHost.keyboard.answers.push_back(fuzzing::keyFromByte(static_cast<unsigned char>(input[0])));

    interpreter = InterpreterState{};
    interpreter.hexDigits = "0123456789ABCDEF";
    pager = PagerState{};
    console = ConsoleState{};
    driver.substitutionOn = (settings & 1) != 0;
    driver.viewerScreen.rows = screenRows;

    // The page set-up of the pager: the bar, then the window above it.
    pc::moveTo(screenRows, 1);
    pc::setColour(0, 7);
    pc::print(statusBar);
    pc::setTextWindow(1, windowBottom);
    pc::setColour(7, 0);
    const Row statusRow = pc::screen().row(screenRows);

    for (;;) {
        std::size_t end = input.find('\r');
        renderLine(asFetched(input.substr(0, end)));
        checkScreen(pc::screen(), statusRow);
        pc::lineEnd();
        checkScreen(pc::screen(), statusRow);
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    return 0;
}
