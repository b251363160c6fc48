// Art shown at its own width: binary art, and ANSI art whose SAUCE record
// makes it wider than a display file. The terminal's rows but the last show
// the art from a place that the arrows, Home/End and PgUp/PgDn move (art
// wider than the terminal scrolls sideways); the last row names the piece
// from its SAUCE record and shows where the frame is, with a marker where
// more lies to the side. Rows and columns count from 1.
#pragma once

#include <cstdint>

#include "screen/ArtScreen.h"
#include "viewer/Pager.h"

// The art row at the top of the frame and the art column at its left.
struct ArtPlace {
    int top = 1;
    int left = 1;
    bool operator==(const ArtPlace&) const = default;
};

enum class ArtMove : std::uint8_t { left, right, home, end, up, down, pageUp, pageDown };

// The place after a move, kept where the frame still shows art (a
// terminal as wide as the art never moves sideways).
ArtPlace movedPlace(ArtPlace place, ArtMove move, const ArtGrid& art, int rows, int columns);
// The nearest such place (for a terminal that has changed its size).
ArtPlace keptPlace(ArtPlace place, const ArtGrid& art, int rows, int columns);
// The frame a terminal of rows x columns shows from `place`; `name` names
// a piece whose record gives no title.
ArtGrid artFrame(const ShownArt& art, ArtPlace place, int rows, int columns, std::string_view name);

struct ViewerSession;
// Shows the current file's art (session.loader.art) until it is left.
PagerEnd showArt(ViewerSession& session);
