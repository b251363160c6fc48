// The pager's rows as a caller reads them on the terminal: the status bar,
// the two END OF FILE bars and the pause prompt, 80 columns where a row.
#pragma once

#include <string>

inline const std::string statusBar =
    " [C]ontinue   [S]top   [N]onstop   [P]revious page  [1-9] = Speed   [Q] = Quit  ";
inline const std::string nextFileBar =
    " * * * * * * * * END OF FILE - [P]revious page or [N]ext file * * * * * * * * * ";
inline const std::string lastFileBar =
    " * * * * * * * * * END OF FILE - [P]revious page or e[X]it * * * * * * * * * *  ";
inline const std::string pauseText = "[C]ontinue, [N]onstop, [P]rev, [S]top";
