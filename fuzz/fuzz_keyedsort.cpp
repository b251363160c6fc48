// Fuzzes the keyed sort: the input gives the key start and length, the upper
// index and the strings (separated by newlines). The sorted stretch must be a
// permutation of the input in non-decreasing key order, and the elements
// after the upper index must stay where they were.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzHost.h"
#include "files/KeyedSort.h"

using fuzzing::require;

namespace {

std::string_view keyOf(const std::string& text, int keyStart, int keyLength) {
    auto start = static_cast<std::size_t>(keyStart - 1);
    if (text.size() <= start) return {};
    return std::string_view(text).substr(start, static_cast<std::size_t>(keyLength));
}

// Byte-wise by unsigned code; a key that begins another is the smaller.
bool keyLess(std::string_view a, std::string_view b) {
    std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    int keyStart = 1 + data[0] % 16;
    int keyLength = data[1] % 20;
    int upperChoice = data[2];
    std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);

    std::vector<std::string> array;
    for (;;) {
        std::size_t end = rest.find('\n');
        array.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    // Mostly the whole array, as the file list sorts it; sometimes a front part.
    int count = static_cast<int>(array.size());
    int upperIndex = upperChoice < 128 ? count - 1 : upperChoice % count;

    std::vector<std::string> before = array;
    keyedSort(array, upperIndex, keyStart, keyLength);

    require(array.size() == before.size());
    auto sortedEnd = array.begin() + upperIndex + 1;
    require(std::equal(sortedEnd, array.end(), before.begin() + upperIndex + 1));
    std::vector<std::string> sortedBefore(before.begin(), before.begin() + upperIndex + 1);
    std::vector<std::string> sortedAfter(array.begin(), sortedEnd);
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::sort(sortedAfter.begin(), sortedAfter.end());
    require(sortedBefore == sortedAfter);
    for (int i = 0; i < upperIndex; ++i) {
        auto a = keyOf(array[static_cast<std::size_t>(i)], keyStart, keyLength);
        auto b = keyOf(array[static_cast<std::size_t>(i) + 1], keyStart, keyLength);
        require(!keyLess(b, a));
    }
    return 0;
}
