// Fuzzes the reader of compiled terminfo entries with any bytes: it never
// reads outside them, and an entry it accepts keeps its own rules (no
// negative colour count; 2^24 colours or more mean 24-bit colour).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz/FuzzHost.h"
#include "platform/terminal/TerminfoFile.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<TerminfoEntry> entry = readTerminfoEntry(bytes);
    if (!entry) return 0;
    require(entry->colours >= 0);
    require(entry->colours < 1 << 24 || entry->directColour);
    return 0;
}
