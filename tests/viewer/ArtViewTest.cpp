// The art view's geometry: where each key moves the frame over art of
// several sizes, and what a frame holds (art cut to the terminal, blanks
// past the art, the last row naming the piece and where the frame is).
#include <gtest/gtest.h>

#include <string>

#include "viewer/ArtView.h"

namespace {

ShownArt artOf(int width, int height) {
    ShownArt art;
    art.grid = ArtGrid(width, height);
    for (int r = 1; r <= height; ++r)
        for (int c = 1; c <= width; ++c) art.grid.at(r, c).glyph = static_cast<std::uint8_t>('a' + (c - 1) % 26);
    return art;
}

std::string rowOf(const ArtGrid& frame, int row) {
    std::string text;
    for (int c = 1; c <= frame.width; ++c) text += static_cast<char>(frame.at(row, c).glyph);
    return text;
}

TEST(ArtView, EachMoveStaysWhereTheFrameShowsArt) {
    struct Case {
        int width, height, columns;
        ArtPlace from;
        ArtMove move;
        ArtPlace to;
    };
    const Case cases[] = {
        {160, 100, 80, {1, 1}, ArtMove::right, {1, 41}},     // half a terminal sideways
        {160, 100, 80, {1, 41}, ArtMove::right, {1, 81}},    // up to the last full frame
        {160, 100, 80, {1, 81}, ArtMove::right, {1, 81}},
        {160, 100, 80, {1, 61}, ArtMove::left, {1, 21}},
        {160, 100, 80, {1, 21}, ArtMove::left, {1, 1}},
        {160, 100, 80, {5, 61}, ArtMove::home, {5, 1}},
        {1024, 100, 80, {5, 1}, ArtMove::end, {5, 945}},
        {160, 100, 160, {1, 1}, ArtMove::right, {1, 1}},     // a terminal as wide as the art
        {160, 100, 200, {1, 1}, ArtMove::end, {1, 1}},
        {160, 100, 80, {1, 1}, ArtMove::pageDown, {25, 1}},  // 24 art rows a frame
        {160, 100, 80, {70, 1}, ArtMove::pageDown, {77, 1}}, // the last rows fill the frame
        {160, 100, 80, {10, 1}, ArtMove::pageUp, {1, 1}},
        {160, 10, 80, {1, 1}, ArtMove::down, {1, 1}},        // art shorter than the frame
        {160, 100, 80, {3, 1}, ArtMove::up, {2, 1}},
    };
    for (const Case& c : cases) {
        ShownArt art = artOf(c.width, c.height);
        EXPECT_EQ(movedPlace(c.from, c.move, art.grid, 25, c.columns), c.to)
            << c.width << "x" << c.height << " on " << c.columns << " from " << c.from.top << "," << c.from.left;
    }
}

TEST(ArtView, AFrameIsTheArtCutToTheTerminalOverItsStatusRow) {
    ShownArt art = artOf(100, 3);
    art.title = "Piece" + std::string(30, ' ');
    art.author = "Someone";
    ArtGrid frame = artFrame(art, {1, 11}, 25, 80, "PIECE.ANS");
    EXPECT_EQ(rowOf(frame, 1), std::string("klmnopqrstuvwxyz") + "abcdefghijklmnopqrstuvwxyz" + "abcdefghijklmnopqrstuvwxyz" +
                                   "abcdefghijkl");
    EXPECT_EQ(rowOf(frame, 4), std::string(80, ' '));  // past the art's last row
    std::string status = rowOf(frame, 25);
    EXPECT_EQ(status, " Piece by Someone" + std::string(23, ' ') + "\x11 columns 11-90 of 100 \x10  rows 1-3 of 3 ");
    EXPECT_EQ(frame.at(25, 1).background, 7);
    EXPECT_EQ(frame.at(25, 1).foreground, 0);

    // Narrower art leaves the rest blank; a piece without a record is named
    // by its file; a long name gives way to the place.
    art = artOf(60, 2);
    frame = artFrame(art, {1, 1}, 25, 80, std::string(100, 'N'));
    EXPECT_EQ(rowOf(frame, 2).substr(58), "gh" + std::string(20, ' '));
    status = rowOf(frame, 25);
    EXPECT_EQ(status, " " + std::string(40, 'N') + "   columns 1-60 of 60    rows 1-2 of 2 ");
}

}  // namespace
