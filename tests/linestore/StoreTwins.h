// The real store table and the plain reference model driven side by side:
// every operation goes to both, and each call returns where the two first
// differ (in results, outputs or the store's defined bytes), or an empty
// string when they agree. Shared by the tests and the fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "linestore/MemoryArray.h"
#include "tests/linestore/ReferenceStore.h"

class StoreTwins {
public:
    // Starts both from a table with no store open.
    StoreTwins();
    // Lets both hosts hand out only this many more bytes.
    void limitMemory(std::size_t bytes);

    std::string open(int action, int storeNumber, std::int32_t size, int count);
    std::string put(int storeNumber, int index, std::string_view text);
    std::string get(int storeNumber, int index, std::size_t width);
    // The bytes of the store, where the rules fix them.
    std::string sameBytes(int storeNumber) const;

private:
    std::unique_ptr<StoreTable> table_ = std::make_unique<StoreTable>();
    StoreTable& storeTable = *table_;
    ReferenceStores reference;
};
