// The screens the viewer waits on while it shows a display file, for
// comparing two files page by page and cell by cell. Files are written into
// the current directory under one name, so the status bar agrees too.
#pragma once

#include "viewer/Loader.h"

#include <string>
#include <vector>

#include "screen/TextScreen.h"

struct ShownScreens {
    std::vector<TextScreen> screens;
};

// Every screen the viewer waited on for the bytes, written as `name` (read
// as this program's own codes unless a dialect reader is installed), each
// wait answered with Enter.
ShownScreens screensOf(const std::string& bytes, const std::string& name = "SHOWN.BBS", const DialectReader& dialects = {});

// "" when both show the same, else where they first differ.
std::string screenDifference(const ShownScreens& a, const ShownScreens& b);

std::string readBytes(const std::string& path);
