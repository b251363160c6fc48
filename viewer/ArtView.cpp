// The art view: frames of the art composed whole and handed to the
// presenter in place of the text screen.
#include "viewer/ArtView.h"

#include <algorithm>
#include <string>

#include "console/Messages.h"
#include "platform/host/Host.h"
#include "viewer/ViewerSession.h"

using namespace std::string_view_literals;

namespace {
constexpr char esc = 27;
constexpr char scanHome = 71, scanUp = 72, scanPgUp = 73, scanLeft = 75, scanRight = 77, scanEnd = 79, scanDown = 80,
               scanPgDn = 81;
// The keys without a character, as waitKey gives them through its aliases.
constexpr char keyOf[] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr ArtMove moveOf[] = {ArtMove::left, ArtMove::right, ArtMove::home,   ArtMove::end,
                              ArtMove::up,   ArtMove::down,  ArtMove::pageUp, ArtMove::pageDown};
constexpr char leftMarker = 0x11, rightMarker = 0x10;  // CP437 triangles

std::string trimmedField(std::string_view text) {
    std::size_t last = text.find_last_not_of(" \0"sv);
    return last == std::string_view::npos ? std::string{} : std::string(text.substr(0, last + 1));
}

std::string pieceName(const ShownArt& art, std::string_view name) {
    std::string title = trimmedField(art.title);
    std::string text = title.empty() ? std::string(name) : title;
    if (std::string author = trimmedField(art.author); !author.empty()) text += " by " + author;
    if (std::string group = trimmedField(art.group); !group.empty()) text += " of " + group;
    return text;
}

std::string range(int first, int last, int of) {
    return std::to_string(first) + "-" + std::to_string(last) + " of " + std::to_string(of);
}

void writeStatus(ArtGrid& frame, int row, std::string_view text) {
    for (int c = 1; c <= frame.width; ++c) {
        ArtScreenCell& cell = frame.at(row, c);
        cell = ArtScreenCell{' ', 0, 7, false, vgaPalette[0], vgaPalette[7], 0, 0};
        if (c <= static_cast<int>(text.size())) cell.glyph = static_cast<std::uint8_t>(text[static_cast<std::size_t>(c - 1)]);
    }
}
}  // namespace

ArtPlace keptPlace(ArtPlace place, const ArtGrid& art, int rows, int columns) {
    int lastLeft = std::max(1, art.width - columns + 1);
    int lastTop = std::max(1, art.height - (rows - 1) + 1);
    return ArtPlace{std::clamp(place.top, 1, lastTop), std::clamp(place.left, 1, lastLeft)};
}

ArtPlace movedPlace(ArtPlace place, ArtMove move, const ArtGrid& art, int rows, int columns) {
    int shownRows = rows - 1;
    int lastLeft = std::max(1, art.width - columns + 1);
    int step = std::max(1, columns / 2);
    switch (move) {
        case ArtMove::left: place.left -= step; break;
        case ArtMove::right: place.left += step; break;
        case ArtMove::home: place.left = 1; break;
        case ArtMove::end: place.left = lastLeft; break;
        case ArtMove::up: --place.top; break;
        case ArtMove::down: ++place.top; break;
        case ArtMove::pageUp: place.top -= shownRows; break;
        case ArtMove::pageDown: place.top += shownRows; break;
    }
    return keptPlace(place, art, rows, columns);
}

ArtGrid artFrame(const ShownArt& art, ArtPlace place, int rows, int columns, std::string_view name) {
    ArtGrid frame(columns, rows);
    const ArtGrid& grid = art.grid;
    for (int r = 1; r < rows && place.top + r - 1 <= grid.height; ++r)
        for (int c = 1; c <= columns && place.left + c - 1 <= grid.width; ++c)
            frame.at(r, c) = grid.at(place.top + r - 1, place.left + c - 1);
    int lastColumn = std::min(grid.width, place.left + columns - 1);
    int lastRow = std::min(grid.height, place.top + rows - 2);
    std::string where = std::string(1, place.left > 1 ? leftMarker : ' ') + " columns " +
                        range(place.left, lastColumn, grid.width) + " " + (lastColumn < grid.width ? rightMarker : ' ') +
                        "  rows " + range(grid.height ? place.top : 0, lastRow, grid.height) + " ";
    std::string text = " " + pieceName(art, name);
    auto room = static_cast<std::size_t>(std::max(0, columns - static_cast<int>(where.size()) - 1));
    if (text.size() > room) text.resize(room);
    text.append(static_cast<std::size_t>(std::max(0, columns - static_cast<int>(text.size() + where.size()))), ' ');
    writeStatus(frame, rows, text + where);
    return frame;
}

PagerEnd showArt(ViewerSession& session) {
    const ShownArt& art = *session.loader.art;
    int rows = session.driver.viewerScreen.rows;
    int columns = session.host.columns;
    // The text screen comes back however the view is left.
    struct Shown {
        Host& host;
        ~Shown() {
            if (host.presenter) host.presenter->showArt(nullptr);
        }
    } shown{session.host};
    ArtPlace place;
    for (;;) {
        // A terminal resized meanwhile gets frames of its new size (never
        // smaller than the text screen: the presenter waits for that).
        if (FrameSize size = pc::artFrameSize(session.host); size.rows > 1 && size.columns > 0) {
            rows = size.rows;
            columns = size.columns;
            place = keptPlace(place, art.grid, rows, columns);
        }
        ArtGrid frame = artFrame(art, place, rows, columns, session.currentFile);
        pc::showArt(session.host, &frame);
        session.console.acceptedKeys = std::string(keyOf, sizeof keyOf) + " NXQ\r" + esc;
        session.console.scanAliases = {scanLeft, 1, scanRight, 2, scanHome, 3, scanEnd, 4,
                                       scanUp,   5, scanDown,  6, scanPgUp, 7, scanPgDn, 8};
        TakenKey taken = waitKey(session);
        if (taken.woken) return PagerEnd::woken;
        char key = taken.key.empty() ? '\0' : taken.key[0];
        if (session.console.escPressed || key == 'Q') {
            session.pager.quitRequested = true;
            return PagerEnd::fileLeft;
        }
        if (key == ' ') key = 8;
        if (key >= 1 && key <= 8) {
            place = movedPlace(place, moveOf[key - 1], art.grid, rows, columns);
            continue;
        }
        return PagerEnd::fileLeft;
    }
}
