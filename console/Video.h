// The screen detection: what text screen the program is showing on.
#pragma once

#include <cstdint>

#include "platform/host/Host.h"

constexpr int colourAdapterBit = 0x80;

struct ScreenInfo {
    std::int16_t mode = 0;
    std::int16_t columns = 0;
    std::int16_t rows = 0;
    std::int16_t videoMemoryKB = 0;
    std::int16_t adapterFlags = 0;
};

// Fills the five fields from the host screen: its rows and columns, 0x80 when
// it shows colours, mode 3 (or 7 without colours).
void detectVideo(const Host& host, std::int16_t& mode, std::int16_t& columns, std::int16_t& rows, std::int16_t& videoMemoryKB,
                 std::int16_t& adapterFlags);
inline void detectVideo(const Host& host, ScreenInfo& info) {
    detectVideo(host, info.mode, info.columns, info.rows, info.videoMemoryKB, info.adapterFlags);
}
