// The manual page tintshow(1): a hand-written template whose marker lines
// are filled from the option table, the usage lines, the keys and the
// variable table, so the page cannot drift from --help.
//
// Markers, each alone on a line:
//   @SYNOPSIS@ @OPTIONS@ @KEYS@ @VARIABLES@   replaced by generated roff
//   .\" if-group NAME  ...  .\" end-group       kept only while the option
//                                              table has rows in group NAME
// and @VERSION@ anywhere is replaced by the version number.
#pragma once

#include <string>
#include <string_view>

std::string manualPage(std::string_view templateText);
