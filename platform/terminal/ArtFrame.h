// The bytes that paint a frame of art on the terminal whole: each cell in
// its exact colours where the terminal takes 24-bit colour, else in the
// nearest of the colours it has. Rows and columns count from 1; the frame
// is painted from the top-left corner, one terminal row a frame row, cut
// to the terminal's size where the frame is larger, the rest of a wider
// terminal's rows blank.
#pragma once

#include <optional>
#include <string>

#include "platform/terminal/FrameDiff.h"
#include "platform/terminal/TerminalCapabilities.h"
#include "screen/ArtScreen.h"

std::string renderArtFrame(const ArtGrid& frame, const TerminalCapabilities& caps, const FrameOptions& options = {},
                           std::optional<TerminalSize> size = std::nullopt);
