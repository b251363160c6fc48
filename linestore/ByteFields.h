// Little-endian fields inside a store's byte area. Positions are byte
// offsets from the start of the area; nothing here casts pointers, so the
// layout is the same on every host.
#pragma once

#include <cstddef>
#include <cstdint>

inline std::uint8_t readByte(const std::uint8_t* area, std::size_t at) { return area[at]; }

inline std::uint16_t readWord(const std::uint8_t* area, std::size_t at) {
    return static_cast<std::uint16_t>(area[at] | (area[at + 1] << 8));
}

inline void writeByte(std::uint8_t* area, std::size_t at, std::uint8_t value) { area[at] = value; }

inline void writeWord(std::uint8_t* area, std::size_t at, std::uint16_t value) {
    area[at] = static_cast<std::uint8_t>(value & 0xFF);
    area[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
