// Screens of display files through the headless viewer.
#include "tests/convert/Screens.h"

#include <fstream>
#include <sstream>

#include "viewer/ViewerSession.h"
#include "viewer/Driver.h"
#include "platform/host/ScriptedKeyboard.h"
#include "viewer/HeadlessSession.h"

// Turns a byte string into the list of screens the viewer stops at, and finds where two such lists
// part. The bytes go to a file, a headless run shows it, and the screen of each wait is kept in
// order. The temporary stream closes the file at the end of its statement, so the viewer reads it
// whole.
ShownScreens screensOf(const std::string& bytes, const std::string& name, const DialectReader& dialects) {
    std::ofstream(name, std::ios::binary) << bytes;
    HeadlessScript script;
    script.otherwise = enterKey;
    script.dialects = dialects;
    HeadlessRun run = runHeadless([&name](ViewerSession& session) { runViewer(session, name); }, script);
    ShownScreens shown;
    for (const WaitedScreen& w : run.waits) shown.screens.push_back(w.screen);
    return shown;
}

std::string screenDifference(const ShownScreens& a, const ShownScreens& b) {
    // The counts must agree first, because the loop below indexes both lists with one number.
    if (a.screens.size() != b.screens.size())
        return std::to_string(a.screens.size()) + " screens against " + std::to_string(b.screens.size());
    for (std::size_t s = 0; s < a.screens.size(); ++s) {
        const TextScreen& x = a.screens[s];
        const TextScreen& y = b.screens[s];
        for (int r = 1; r <= x.rows(); ++r) {
            for (int c = 1; c <= screenColumns; ++c) {
                if (x.cell(r, c) == y.cell(r, c)) continue;
                // std::hex stays on once set, so it follows the decimal positions; a cell that
                // differs only in attribute reads like "41/7 against 41/1f".
                std::ostringstream where;
                where << "screen " << s + 1 << " row " << r << " column " << c << ": " << std::hex << int(x.cell(r, c).ch)
                      << "/" << int(x.cell(r, c).attr) << " against " << int(y.cell(r, c).ch) << "/"
                      << int(y.cell(r, c).attr) << "\n  " << x.rowText(r) << "\n  " << y.rowText(r);
                return where.str();
            }
        }
    }
    return "";
}

std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}
