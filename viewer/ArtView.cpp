// The art view: frames of the art composed whole and handed to the
// presenter in place of the text screen.
#include "viewer/ArtView.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/host/Host.h"
#include "platform/host/LetterCase.h"
#include "viewer/ViewerSession.h"

using namespace std::string_view_literals;

namespace {
// The letter keys are compared in upper case, but Esc is compared as the raw character code 27.
constexpr char esc = 27;
constexpr char scanHome = 71, scanUp = 72, scanPgUp = 73, scanLeft = 75, scanRight = 77, scanEnd = 79, scanDown = 80,
               scanPgDn = 81;
// The keys without a character and their moves.
constexpr char scanOf[] = {scanLeft, scanRight, scanHome, scanEnd, scanUp, scanDown, scanPgUp, scanPgDn};
// Runs parallel to scanOf: actOn finds a scan code's index there and takes the move at the same
// index here, so the two arrays must keep one order and one length.
constexpr ArtMove moveOf[] = {ArtMove::left, ArtMove::right, ArtMove::home,   ArtMove::end,
                              ArtMove::up,   ArtMove::down,  ArtMove::pageUp, ArtMove::pageDown};
constexpr char leftMarker = 0x11, rightMarker = 0x10;  // CP437 triangles

// The sv suffix keeps the NUL in the set of characters to strip; as a plain C string the set would
// end before it and NUL padding would stay. Only the tail is cut, so blanks inside a field remain.
std::string trimmedField(std::string_view text) {
    std::size_t last = text.find_last_not_of(" \0"sv);
    return last == std::string_view::npos ? std::string{} : std::string(text.substr(0, last + 1));
}

// Empty parts are left out together with their joining word: title T, author A and no group give
// "T by A". `name` stands in only when the title is nothing but padding.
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

// Fills each column of the row, so text longer than the frame is cut at the right edge and shorter
// text is followed by blanks. The row must lie within the frame.
void writeStatus(ArtGrid& frame, int row, std::string_view text) {
    for (int c = 1; c <= frame.width; ++c) {
        ArtScreenCell& cell = frame.at(row, c);
        // The whole cell is replaced, not just its glyph, so no colour left in the row can show
        // through.
        cell = ArtScreenCell{' ', 0, 7, false, vgaPalette[0], vgaPalette[7], 0, 0};
        if (c <= static_cast<int>(text.size())) cell.glyph = static_cast<std::uint8_t>(text[static_cast<std::size_t>(c - 1)]);
    }
}
}  // namespace

// One terminal row belongs to the status line, hence rows - 1. Art of 160 x 100 on 80 columns and
// 25 rows gives lastLeft 81 and lastTop 77. Art smaller than the terminal would give a limit below
// 1; max keeps the limits in order, which std::clamp requires.
ArtPlace keptPlace(ArtPlace place, const ArtGrid& art, int rows, int columns) {
    int lastLeft = std::max(1, art.width - columns + 1);
    int lastTop = std::max(1, art.height - (rows - 1) + 1);
    return ArtPlace{std::clamp(place.top, 1, lastTop), std::clamp(place.left, 1, lastLeft)};
}

// Moves freely first and leaves the edges to keptPlace, so a step past an edge stops at the edge.
// Sideways steps are half the width (40 of 80 columns), at least 1 so that a one-column terminal
// still moves; a page is the shown rows, 24 of 25.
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
    // Stops one row short, because the last row is the status line, and at the art's own edges, so
    // the grid is not read outside its size. Frame cells beyond the art keep what the ArtGrid
    // constructor gave them.
    for (int r = 1; r < rows && place.top + r - 1 <= grid.height; ++r)
        for (int c = 1; c <= columns && place.left + c - 1 <= grid.width; ++c)
            frame.at(r, c) = grid.at(place.top + r - 1, place.left + c - 1);
    int lastColumn = std::min(grid.width, place.left + columns - 1);
    // The top row itself counts and the status row does not: from top 1 on 25 rows the last row is
    // 24.
    int lastRow = std::min(grid.height, place.top + rows - 2);
    // The right marker appears while columns remain beyond lastColumn. Art without rows reads "0-0
    // of 0", not "1-0 of 0".
    std::string where = std::string(1, place.left > 1 ? leftMarker : ' ') + " columns " +
                        range(place.left, lastColumn, grid.width) + " " + (lastColumn < grid.width ? rightMarker : ' ') +
                        "  rows " + range(grid.height ? place.top : 0, lastRow, grid.height) + " ";
    std::string text = " " + pieceName(art, name);
    // The position is kept whole and the name gives way. A position text of 42 characters on 80
    // columns leaves 37 for the name, with one column between them. On a terminal narrower than
    // the position text the room is 0, not a negative number turned into a huge size.
    auto room = static_cast<std::size_t>(std::max(0, columns - static_cast<int>(where.size()) - 1));
    if (text.size() > room) text.resize(room);
    text.append(static_cast<std::size_t>(std::max(0, columns - static_cast<int>(text.size() + where.size()))), ' ');
    writeStatus(frame, rows, text + where);
    return frame;
}

namespace {
// The frames of one piece from a place that the keys move; a frame is made
// again only when the place or the terminal's size has changed.
class PlacedArt final : public ArtFrames {
public:
    // Holds the art by reference and the name as a view, so both must outlive this object. At
    // least 2 rows are assumed, one for art and one for the status line.
    PlacedArt(const ShownArt& art, std::string_view name, FrameSize size)
        : art_(art), name_(name), size_{std::max(2, size.rows), std::max(1, size.columns)} {}

    // Returns a reference to the one stored frame, whose contents change when it is next made
    // again. The size gets the same lower limits as in the constructor, so a tiny terminal does
    // not look like a change on each call.
    const ArtGrid& frameFor(FrameSize size) override {
        FrameSize wanted{std::max(2, size.rows), std::max(1, size.columns)};
        if (made_ && wanted.rows == size_.rows && wanted.columns == size_.columns && place_ == framePlace_) return frame_;
        size_ = wanted;
        // A larger terminal lowers the last allowed top and left, so the old place may now lie too
        // far on.
        place_ = keptPlace(place_, art_.grid, size_.rows, size_.columns);
        frame_ = artFrame(art_, place_, size_.rows, size_.columns, name_);
        framePlace_ = place_;
        made_ = true;
        return frame_;
    }
    // Moves as the frame last made sees the art; true when the place changed.
    bool move(ArtMove move) {
        // Compared after clamping: an arrow pressed at the edge leaves the place as it was and
        // causes no redraw.
        ArtPlace moved = movedPlace(place_, move, art_.grid, size_.rows, size_.columns);
        if (moved == place_) return false;
        place_ = moved;
        return true;
    }

private:
    const ShownArt& art_;
    std::string_view name_;
    FrameSize size_;
    // place_ is where the keys have moved to, framePlace_ where frame_ was made; a difference
    // tells frameFor that the frame is stale.
    ArtPlace place_, framePlace_;
    ArtGrid frame_;
    bool made_ = false;
};

enum class ArtKey : std::uint8_t { ignored, moved, left, quit, woken };

// Turns one key into its effect. It moves the place itself but leaves drawing and setting
// quitRequested to showArt.
ArtKey actOn(ViewerSession& session, PlacedArt& frames, Key key) {
    if (key == wakeKey) return ArtKey::woken;
    // A key without a character is known by its scan code alone; this must come before the letter
    // tests, which look only at ch.
    if (key.ch == 0) {
        const char* at = std::find(std::begin(scanOf), std::end(scanOf), static_cast<char>(key.scan));
        if (at == std::end(scanOf)) return ArtKey::ignored;
        return frames.move(moveOf[at - std::begin(scanOf)]) ? ArtKey::moved : ArtKey::ignored;
    }
    if (key.ch == esc) session.console.escPressed = true;
    char ch = upperCaseLetter(static_cast<char>(key.ch));
    if (key.ch == esc || ch == 'Q') return ArtKey::quit;
    if (ch == ' ') return frames.move(ArtMove::pageDown) ? ArtKey::moved : ArtKey::ignored;
    return ch == 'N' || ch == 'X' || ch == '\r' ? ArtKey::left : ArtKey::ignored;
}
}  // namespace

// session.loader.art must be set, since it is dereferenced here and used by reference until the
// view ends.
PagerEnd showArt(ViewerSession& session) {
    PlacedArt frames(*session.loader.art, session.currentFile,
                     {session.driver.viewerScreen.rows, session.host.columns});
    // The text screen comes back however the view is left.
    struct Shown {
        // Declared after `frames`, so destroyed before it: the host is told to drop the frames
        // while they still exist, also when waiting for a key throws.
        Host& host;
        ~Shown() { pc::showArt(host, nullptr); }
    } shown{session.host};
    pc::showArt(session.host, &frames);
    for (;;) {
        // The wait draws the frame; the keys typed meanwhile (a held arrow's
        // repeats) each count before the next frame is drawn, so that none
        // is lost and a burst costs one frame.
        ArtKey act = actOn(session, frames, pc::takeKey(session.host));
        bool moved = false;
        for (;;) {
            // Gathers over the whole burst, so a last key that moves nothing does not cancel the
            // redraw earlier keys need.
            moved = moved || act == ArtKey::moved;
            if (act == ArtKey::woken) return PagerEnd::woken;
            if (act == ArtKey::quit) session.pager.quitRequested = true;
            if (act == ArtKey::quit || act == ArtKey::left) return PagerEnd::fileLeft;
            if (!pc::keyWaiting(session.host)) break;
            // Taken straight from the keyboard, because a key is known to be waiting and no frame
            // should be drawn in between.
            act = actOn(session, frames, session.host.keyboard->takeKey());
        }
        if (moved) pc::showArt(session.host, &frames);
    }
}
