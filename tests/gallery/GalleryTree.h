// A tree of display files for the gallery and server tests: three
// directories, a file of each dialect, ANSI art with a SAUCE record, a file
// with findings and a name that HTML must escape and that is not UTF-8.
#pragma once

#include <string>

#include "tests/files/TempDir.h"

// The hostile names, as the host stores them: HTML's own characters and a
// byte that is not UTF-8; a terminal's escape sequence and a line end.
inline const std::string hostileName = "<b>&\"it's\" \xff.bbs";
inline const std::string controlName = "\x1b[2J\nnew.bbs";

// ANSI art whose SAUCE record gives a title, author, group and date.
std::string sauceArt();

// Writes the tree into `dir` under "tree/".
void writeGalleryTree(const TempDir& dir);

// Every relative link (href, src, a style sheet's url()) of the HTML and
// CSS files under `site` that leads to no file there, one a line.
std::string brokenLinks(const std::string& site);

// The files under `site` whose bytes are not valid UTF-8, one a line.
std::string notUtf8(const std::string& site);
