// Fuzzes the key decoder with terminal input: the bytes fed all at once and
// fed one at a time give the same keys, the quiet-time flush leaves nothing
// pending, and only the Esc and Enter keys themselves carry 27 and 13.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/FuzzHost.h"
#include "platform/terminal/KeyDecoder.h"

using fuzzing::require;

namespace {
std::vector<Key> drain(KeyDecoder& decoder) {
    std::vector<Key> keys;
    while (auto key = decoder.next()) keys.push_back(*key);
    return keys;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    KeyDecoder whole;
    whole.feed(bytes);
    whole.flushPending();
    require(!whole.pending());
    std::vector<Key> keys = drain(whole);

    KeyDecoder split;
    for (char byte : bytes) split.feed(std::string_view(&byte, 1));
    split.flushPending();
    require(drain(split) == keys);

    for (const Key& key : keys) {
        if (key.ch == 27) require(key.scan == 1);
        if (key.ch == 13) require(key.scan == 28);
    }

    // Cleared halfway, the decoder still takes the rest as fresh input.
    KeyDecoder cleared;
    cleared.feed(bytes.substr(0, size / 2));
    cleared.clear();
    require(!cleared.pending() && !cleared.next());
    cleared.feed(bytes.substr(size / 2));
    cleared.flushPending();
    require(!cleared.pending());
    return 0;
}
