// How the pages go to a pipe (standard output that is not a terminal):
// colour or plain text, the rows of a page, the line ends.
#pragma once

#include <string>

#include "app/Options.h"

enum class PipeColour { automatic, always, never };

struct PipeSettings {
    PipeColour colour = PipeColour::automatic;
    int rows = 0;       // 0: the terminal's rows, else 25
    bool crlf = false;  // CR LF line ends, as DOS wrote them; LF otherwise
};

// --color, --rows and --crlf; false with `error` set on a bad value.
bool readPipeSettings(const ParsedOptions& options, PipeSettings& settings, std::string& error);

// Plain text instead of ANSI colour: --color=never; with --color=auto a
// NO_COLOR that is set and not empty, or a terminal without a screen;
// --color=always wins over both.
bool plainPipe(const PipeSettings& settings, bool terminalWithoutScreen);

// The rows of a page: --rows, else those of the terminal the user looks at
// (standard error or input, when standard output is a pipe), else 25.
int pageRows(const PipeSettings& settings);
