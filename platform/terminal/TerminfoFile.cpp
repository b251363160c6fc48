// The compiled entry: a header of six little-endian 16-bit counts, the
// names, the booleans (padded to an even offset), the numbers (16 or 32
// bits, by the magic number), the string offsets and the string table; then,
// optionally, the same for the extended capabilities, whose names follow
// their string values in their own table. Capabilities are found by their
// place in the standard order; extended ones by name.
#include "platform/terminal/TerminfoFile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {
constexpr int legacyMagic = 0432;   // numbers of 16 bits
constexpr int wideMagic = 01036;    // numbers of 32 bits

// Places in the standard order of term(5).
constexpr int hardCopyFlag = 7;        // hc
constexpr int backColourEraseFlag = 28;  // bce
constexpr int coloursNumber = 13;      // colors
constexpr int scrollRegionString = 3;  // csr
constexpr int cursorAddressString = 10;  // cup
constexpr int blinkString = 26;        // blink
constexpr int scrollForwardString = 129;  // ind

// Reads forward through the bytes; any read past the end marks it failed.
struct Reader {
    std::string_view bytes;
    std::size_t at = 0;
    bool failed = false;

    std::string_view take(std::size_t count) {
        if (failed || count > bytes.size() - at) {
            failed = true;
            return {};
        }
        std::string_view part = bytes.substr(at, count);
        at += count;
        return part;
    }
    int number(int width) {
        std::string_view part = take(static_cast<std::size_t>(width));
        if (failed) return -1;
        std::uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(part[static_cast<std::size_t>(i)]);
        if (width == 2) return static_cast<std::int16_t>(value);
        return static_cast<std::int32_t>(value);
    }
    int count() {
        int value = number(2);
        if (value < 0) failed = true;
        return value;
    }
    void toEven() {
        if (at % 2 != 0) take(1);
    }
};

// One section's capabilities as read: booleans, numbers, string offsets and
// the string table they point into.
struct Section {
    std::string_view booleans;
    std::vector<int> numbers;
    std::vector<int> strings;
    std::string_view table;

    // Set when positive: 0 is unset, -2 cancelled.
    bool flag(int place) const {
        return place < static_cast<int>(booleans.size()) && static_cast<signed char>(booleans[static_cast<std::size_t>(place)]) > 0;
    }
    int number(int place) const { return place < static_cast<int>(numbers.size()) ? numbers[static_cast<std::size_t>(place)] : -1; }
    // The string at a table offset; nothing for an absent or cancelled one,
    // or one that runs past its table.
    static std::optional<std::string_view> stringAt(std::string_view table, int offset) {
        if (offset < 0 || static_cast<std::size_t>(offset) >= table.size()) return std::nullopt;
        std::size_t end = table.find('\0', static_cast<std::size_t>(offset));
        if (end == std::string_view::npos) return std::nullopt;
        return table.substr(static_cast<std::size_t>(offset), end - static_cast<std::size_t>(offset));
    }
    std::optional<std::string_view> string(int place) const {
        if (place >= static_cast<int>(strings.size())) return std::nullopt;
        return stringAt(table, strings[static_cast<std::size_t>(place)]);
    }
};

void readCapabilities(Reader& in, Section& section, int booleans, int numbers, int strings, int width) {
    section.booleans = in.take(static_cast<std::size_t>(booleans));
    in.toEven();
    for (int i = 0; i < numbers && !in.failed; ++i) section.numbers.push_back(in.number(width));
    for (int i = 0; i < strings && !in.failed; ++i) section.strings.push_back(in.number(2));
}

// True when an extended boolean of that name is set.
bool extendedFlag(Reader& in, int width, std::string_view name1, std::string_view name2) {
    in.toEven();
    if (in.at == in.bytes.size()) return false;  // no extended capabilities
    int booleans = in.count(), numbers = in.count(), strings = in.count();
    in.count();  // the items of its string table
    int tableSize = in.count();
    Section section;
    readCapabilities(in, section, booleans, numbers, strings, width);
    std::vector<int> names;
    for (int i = 0; i < booleans + numbers + strings && !in.failed; ++i) names.push_back(in.number(2));
    std::string_view table = in.take(static_cast<std::size_t>(tableSize));
    if (in.failed) return false;
    // The names follow the last string value.
    std::size_t namesStart = 0;
    for (int offset : section.strings) {
        if (std::optional<std::string_view> value = Section::stringAt(table, offset))
            namesStart = std::max(namesStart, static_cast<std::size_t>(offset) + value->size() + 1);
    }
    std::string_view nameTable = table.substr(std::min(namesStart, table.size()));
    for (int i = 0; i < booleans; ++i) {
        std::optional<std::string_view> name = Section::stringAt(nameTable, names[static_cast<std::size_t>(i)]);
        if (name && (*name == name1 || *name == name2) && section.flag(i)) return true;
    }
    return false;
}
}  // namespace

std::optional<TerminfoEntry> readTerminfoEntry(std::string_view bytes) {
    Reader in{bytes};
    int magic = in.number(2);
    if (in.failed || (magic != legacyMagic && magic != wideMagic)) return std::nullopt;
    int width = magic == wideMagic ? 4 : 2;
    int namesSize = in.count(), booleans = in.count(), numbers = in.count(), strings = in.count(), tableSize = in.count();
    in.take(static_cast<std::size_t>(namesSize));
    Section standard;
    readCapabilities(in, standard, booleans, numbers, strings, width);
    standard.table = in.take(static_cast<std::size_t>(tableSize));
    if (in.failed) return std::nullopt;
    if (standard.flag(hardCopyFlag)) return TerminfoEntry{};

    TerminfoEntry entry;
    int colours = standard.number(coloursNumber);
    entry.colours = colours > 0 ? colours : 0;
    entry.movesCursor = standard.string(cursorAddressString).has_value();
    entry.scrollRegion = standard.string(scrollRegionString).has_value();
    entry.backColourErase = standard.flag(backColourEraseFlag);
    entry.blinks = standard.string(blinkString).has_value();
    std::optional<std::string_view> scroll = standard.string(scrollForwardString);
    entry.lineFeedScrolls = scroll && *scroll == "\n";
    entry.directColour = entry.colours >= 1 << 24 || extendedFlag(in, width, "RGB", "Tc");
    return entry;
}
