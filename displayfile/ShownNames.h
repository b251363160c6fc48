// Which listed names the viewer shows: never CONFIGWC.BBS, a name starting
// with ".", or one of the refused types. Names as DOS lists them (upper
// case, blanks around them allowed).
#pragma once

#include <string_view>

constexpr std::string_view refusedTypeList = ".COM.EXE.OVL.OVR.HEX.WKS.DAT.SYS.GIF.GL.PCX";

// Whether the file loop shows a listed name; it skips blank entries,
// CONFIGWC.BBS and the types in `refusedTypes`.
bool listedNameShown(std::string_view listed, std::string_view refusedTypes);
