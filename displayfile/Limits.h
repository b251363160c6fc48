// What a display file may hold before the viewer refuses it: the lines its
// line store is opened for, the longest line one data block takes, and the
// most bytes read whole for a reader of other dialects. Lengths in bytes.
#pragma once

#include <cstddef>

// Lines 1 to 4,000; line 4,001 is refused by the store with result 8.
constexpr int lineStoreCapacity = 4000;
// The longest text one data block of the line store takes.
constexpr std::size_t longestStoredLine = 65521;
// One byte more than a data block can take: enough for the store to refuse
// an over-long line with its own result, without holding all of it.
constexpr std::size_t keptLineLength = longestStoredLine + 1;
// More than the store can hold in any dialect: a larger file is never read
// whole, only line by line as this program's own.
constexpr std::size_t wholeFileLimit = 8u << 20;
