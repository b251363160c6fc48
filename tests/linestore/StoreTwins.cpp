// Driving the real store table and the reference model together; after
// every operation on a store its bytes are compared as well.
#include "tests/linestore/StoreTwins.h"

#include <algorithm>
#include <cstring>

#include "linestore/MemoryArray.h"

namespace {
// Joins both values into one message, so differs("put result", 0, 2) gives "put result: store 0,
// model 2".
std::string differs(const char* what, long long real, long long model) {
    return std::string(what) + ": store " + std::to_string(real) + ", model " + std::to_string(model);
}
}  // namespace

StoreTwins::StoreTwins() {
    // The model starts with the table's own allowance, so both work from the same memory limit.
    reference.memoryAvailable = storeTable.memoryAvailable;
}

void StoreTwins::limitMemory(std::size_t bytes) {
    storeTable.memoryAvailable = bytes;
    reference.memoryAvailable = bytes;
}

std::string StoreTwins::open(int action, int storeNumber, std::int32_t size, int count) {
    // Each side gets its own copy, because the call can change the size and the two outcomes are
    // compared below.
    std::int32_t realSize = size;
    std::int32_t modelSize = size;
    // The starting values differ on purpose: a result that neither side sets shows up as a
    // difference instead of passing as equal.
    int realResult = -99;
    int modelResult = -98;
    storeControl(storeTable, action, storeNumber, realSize, count, realResult);
    reference.storeControl(action, storeNumber, modelSize, count, modelResult);
    if (realResult != modelResult) return differs("open result", realResult, modelResult);
    if (realSize != modelSize) return differs("size after open", realSize, modelSize);
    return sameBytes(storeNumber);
}

std::string StoreTwins::put(int storeNumber, int index, std::string_view text) {
    int realResult = -99;
    int modelResult = -98;
    putElement(storeTable, storeNumber, index, text, realResult);
    reference.putElement(storeNumber, index, text, modelResult);
    if (realResult != modelResult) return differs("put result", realResult, modelResult);
    return sameBytes(storeNumber);
}

std::string StoreTwins::get(int storeNumber, int index, std::size_t width) {
    std::string realBuffer(width, '#');
    std::string modelBuffer(width, '#');
    int realCopied = -99;
    int modelCopied = -98;
    int realResult = -99;
    int modelResult = -98;
    getElement(storeTable, realCopied, storeNumber, index, realBuffer, realResult);
    reference.getElement(modelCopied, storeNumber, index, modelBuffer, modelResult);
    if (realResult != modelResult) return differs("get result", realResult, modelResult);
    // The lengths count only after success. If a failed get left both unset, -99 against -98 would
    // be reported as a false difference.
    if (realResult == 0 && realCopied != modelCopied) return differs("copied length", realCopied, modelCopied);
    // Compared after a failure too, so a stray write over the '#' fill is noticed.
    if (realBuffer != modelBuffer) return "buffer of element " + std::to_string(index);
    return sameBytes(storeNumber);
}

std::string StoreTwins::sameBytes(int storeNumber) const {
    // A number outside the table has no bytes to look up; the callers have already compared the
    // results.
    if (storeNumber < 0 || storeNumber >= storeTableSize) return {};
    std::span<const std::uint8_t> real = lineStoreBytes(storeTable, storeNumber);
    const std::vector<std::uint8_t>& model = reference.bytes(storeNumber);
    // Equal sizes must be settled first, since the model's ranges index the real bytes as well.
    if (real.size() != model.size()) return differs("memory bytes", static_cast<long long>(real.size()), static_cast<long long>(model.size()));
    // Bytes outside these ranges may differ. The end is exclusive: 4 to 10 compares six bytes.
    for (auto [first, last] : reference.definedRanges(storeNumber)) {
        if (std::memcmp(real.data() + first, model.data() + first, last - first) == 0) continue;
        // The scan needs no bound, because memcmp has just found a mismatch before last.
        std::size_t at = first;
        while (real[at] == model[at]) ++at;
        return "byte " + std::to_string(at) + " of store " + std::to_string(storeNumber) + differs("", real[at], model[at]);
    }
    return {};
}
