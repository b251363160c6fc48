// The keyed sort: middle-element pivot, the right-hand part of each
// partition deferred on a stack of ranges, the left-hand part taken at once.
#include "files/KeyedSort.h"

#include <string_view>
#include <utility>

namespace {
struct Range {
    int lo;
    int hi;
};

std::string_view keyOf(const std::string& element, int keyStart, int keyLength) {
    std::size_t start = static_cast<std::size_t>(keyStart - 1);
    if (element.size() <= start) return {};
    return std::string_view(element).substr(start, static_cast<std::size_t>(keyLength));
}
}  // namespace

int roundedMiddle(int lo, int hi) {
    int sum = lo + hi;
    int half = sum >= 0 ? sum / 2 : -((-sum + 1) / 2);  // rounded down
    if (sum % 2 == 0) return half;
    return half % 2 == 0 ? half : half + 1;
}

void keyedSort(std::vector<std::string>& array, int upperIndex, int keyStart, int keyLength,
               std::uint64_t* comparisons) {
    std::uint64_t compared = 0;
    auto key = [&](int index) { return keyOf(array[static_cast<std::size_t>(index)], keyStart, keyLength); };
    // Orders that need more pending ranges than a fixed stack holds only
    // make this one grow; the order of the steps stays the same.
    std::vector<Range> pending;
    pending.reserve(25);
    int lo = 0;
    int hi = upperIndex;
    while (hi > lo) {
        std::string pivot(key(roundedMiddle(lo, hi)));
        int i = lo;
        int j = hi;
        for (;;) {
            while (++compared, key(i) < pivot) ++i;
            while (++compared, key(j) > pivot) --j;
            if (j < i) break;
            if (i < j) std::swap(array[static_cast<std::size_t>(i)], array[static_cast<std::size_t>(j)]);
            ++i;
            --j;
            if (j < i) break;
        }
        if (i < hi) pending.push_back({i, hi});
        hi = j;
        if (hi > lo) continue;
        if (pending.empty()) break;
        lo = pending.back().lo;
        hi = pending.back().hi;
        pending.pop_back();
    }
    if (comparisons) *comparisons += compared;
}
