// Reading a store's layout back from its bytes, and opening fresh stores,
// for the line store tests. Offsets are bytes from the start of the store's
// area.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "linestore/MemoryArray.h"

struct OpenOutcome {
    int result = -99;
    std::int32_t size = 0;
};

// The element read through a buffer of `width` bytes that starts out as '#'.
struct Fetched {
    int result = -99;
    int copied = -99;
    std::string buffer;
};

// A fresh store table of a test's own, and the operations on it.
struct StoreTableHolder {
    std::unique_ptr<StoreTable> table = std::make_unique<StoreTable>();
    StoreTable& storeTable = *table;

    std::uint8_t byteAt(int store, std::size_t at) { return lineStoreBytes(storeTable, store)[at]; }

    std::uint16_t wordAt(int store, std::size_t at) {
        auto bytes = lineStoreBytes(storeTable, store);
        return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
    }

    OpenOutcome openStore(int store, std::int32_t size, int count, int action = openInDosMemory) {
        OpenOutcome outcome;
        outcome.size = size;
        storeControl(storeTable, action, store, outcome.size, count, outcome.result);
        return outcome;
    }

    int put(int store, int index, const std::string& text) {
        int result = -99;
        putElement(storeTable, store, index, text, result);
        return result;
    }

    Fetched get(int store, int index, std::size_t width) {
        Fetched fetched;
        fetched.buffer.assign(width, '#');
        getElement(storeTable, fetched.copied, store, index, fetched.buffer, fetched.result);
        return fetched;
    }
};

// Text that differs from element to element and uses every byte value.
inline std::string patternText(int element, std::size_t length) {
    std::string text(length, '\0');
    for (std::size_t k = 0; k < length; ++k) text[k] = static_cast<char>((element * 31 + k * 7) & 0xFF);
    return text;
}
