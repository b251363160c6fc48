// The screen detection, answered by the terminal the program runs on.
#include "console/Video.h"

void detectVideo(const Host& host, std::int16_t& mode, std::int16_t& columns, std::int16_t& rows, std::int16_t&,
                 std::int16_t& adapterFlags) {
    bool colour = host.showsColour;
    mode = colour ? 3 : 7;
    columns = static_cast<std::int16_t>(host.columns);
    rows = static_cast<std::int16_t>(host.screen.rows());
    adapterFlags = colour ? colourAdapterBit : 0;
}
