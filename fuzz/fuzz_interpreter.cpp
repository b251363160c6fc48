// Fuzzes the display-code interpreter: random lines rendered into the screen
// model as the pager shows them, in the text window (rows 1 to 24) under the
// status bar on row 25. Nothing may crash or throw, the cursor and the
// colours stay in range, the window stays as the pager set it, and the
// status bar is never touched: no code and no prompt writes outside the
// window.
//
// Input: one byte of settings (bit 0: substitution on; bits 1-3: keys typed
// ahead; bits 4-6: answers given to the prompts; bit 7: a byte naming the
// line dialect follows, else our own codes), that byte, those key bytes,
// then the lines of a display file separated by CR.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "codes/DialectTable.h"
#include "console/Messages.h"
#include "displayfile/FetchRule.h"
#include "fuzz/FuzzHost.h"
#include "platform/host/Host.h"
#include "viewer/Driver.h"
#include "viewer/Interpreter.h"
#include "viewer/Pager.h"
#include "viewer/Scrolling.h"
#include "viewer/ViewerSession.h"

using fuzzing::require;

namespace {
constexpr int screenRows = 25;
constexpr int windowBottom = screenRows - 1;

// The line as the loader gives it back: trailing blanks replaced by one.
std::string asFetched(std::string_view stored) {
    std::string line;
    fetchedForm(stored, line);
    return line;
}

// A line without "@" is written unchanged in the colour of the moment: its
// bytes, wrapped at column 80 and scrolled up with the window, end at the
// cursor.
void checkPlainText(const TextScreen& screen, std::string_view line, int startRow, int startColumn, std::uint8_t attribute) {
    long start = (startRow - 1) * screenColumns + (startColumn - 1);
    long last = start + static_cast<long>(line.size()) - 1;
    long scrolled = std::max(0L, last / screenColumns + 1 - windowBottom);
    for (std::size_t k = 0; k < line.size(); ++k) {
        long at = start + static_cast<long>(k) - scrolled * screenColumns;
        if (at < 0) continue;
        const Cell& cell = screen.cell(static_cast<int>(at / screenColumns) + 1, static_cast<int>(at % screenColumns) + 1);
        require(cell.ch == static_cast<unsigned char>(line[k]) && cell.attr == attribute);
    }
    long end = last - scrolled * screenColumns;
    require(screen.cursorRow() == end / screenColumns + 1);
    int column = static_cast<int>(end % screenColumns) + 1;
    require(screen.cursorColumn() == std::min(column + 1, screenColumns));
}

void checkScreen(const ViewerSession& session, const TextScreen& screen, const Row& statusRow, const TextColour& colour) {
    require(screen.windowTop() == 1 && screen.windowBottom() == windowBottom);
    require(screen.cursorRow() >= 1 && screen.cursorRow() <= windowBottom);
    require(screen.cursorColumn() >= 1 && screen.cursorColumn() <= screenColumns);
    require(screen.foreground() >= 0 && screen.foreground() <= 31);
    require(screen.background() >= 0 && screen.background() <= 7);
    require(screen.row(screenRows) == statusRow);

    require(colour.foreground >= 0 && colour.foreground <= 31);
    require(colour.background >= 0 && colour.background <= 7);
    const ScrollState& scrolling = session.scrolling;
    require(scrolling.lineDelay >= 0 && scrolling.lineDelay <= 24000 && scrolling.lineDelay % 3000 == 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    auto settings = static_cast<unsigned char>(input[0]);
    input.remove_prefix(1);
    constexpr const auto& lineDialects = codes::lineDialects;
    std::size_t dialect = 0;
    if ((settings & 0x80) != 0 && !input.empty()) {
        dialect = static_cast<unsigned char>(input[0]) % std::size(lineDialects);
        input.remove_prefix(1);
    }

    fuzzing::FuzzHost fuzzHost(screenRows);
    std::size_t typedCount = (settings >> 1) & 7;
    std::size_t answerCount = (settings >> 4) & 7;
    for (std::size_t i = 0; i < typedCount && !input.empty(); ++i, input.remove_prefix(1))
        fuzzHost.keyboard.typed.push_back(fuzzing::keyFromByte(static_cast<unsigned char>(input[0])));
    for (std::size_t i = 0; i < answerCount && !input.empty(); ++i, input.remove_prefix(1))
        fuzzHost.keyboard.answers.push_back(fuzzing::keyFromByte(static_cast<unsigned char>(input[0])));

    auto fresh = std::make_unique<ViewerSession>(fuzzHost.host);
    ViewerSession& session = *fresh;
    DriverState& driver = session.driver;
    PagerState& pager = session.pager;
    driver.substitutionOn = (settings & 1) != 0;
    driver.viewerScreen.rows = screenRows;

    // The page set-up of the pager: the bar, then the window above it.
    pc::moveTo(session.host, screenRows, 1);
    pc::setColour(session.host, 0, 7);
    pc::print(session.host, statusBar);
    pc::setTextWindow(session.host, 1, windowBottom);
    pc::setColour(session.host, 7, 0);
    const Row statusRow = pc::screen(session.host).row(screenRows);
    PagerLineHost lineHost(session);
    Interpreter interpreter(pc::screen(session.host), lineHost, driver.substitutionOn, lineDialects[dialect]);

    for (;;) {
        std::size_t end = input.find('\r');
        std::string line = asFetched(input.substr(0, end));
        const TextScreen& screen = pc::screen(session.host);
        int row = screen.cursorRow();
        int column = screen.cursorColumn();
        std::uint8_t attribute = makeAttribute(screen.foreground(), screen.background());
        TextColour colour = interpreter.textColour;
        interpreter.renderLine(line);
        lineShown(session, pager.nonstopMode, pager.stopRequested);
        checkScreen(session, screen, statusRow, interpreter.textColour);
        // A line without the byte that begins each code of its dialect is text.
        if (line.find(codes::dialectRow(lineDialects[dialect]).lead) == std::string::npos) {
            checkPlainText(screen, line, row, column, attribute);
            require(interpreter.textColour == colour);
        }
        pc::lineEnd(session.host);
        checkScreen(session, pc::screen(session.host), statusRow, interpreter.textColour);
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    return 0;
}
