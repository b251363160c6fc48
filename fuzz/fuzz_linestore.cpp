// Fuzzes the line reading and the line store together. The first input byte
// picks one of three runs:
//  - even: the rest is a display file (after three bytes of settings), fed
//    in chunks through the loader's line splitting into the viewer's store;
//    each line fetched back must be what a plain reading of the DOS text
//    file rules gives;
//  - 1 modulo 4: the rest drives opens, puts and gets on a small store,
//    checked against a map of what every element must hold, the results
//    included;
//  - 3 modulo 4: the rest drives the same kinds of operations on the store
//    and on the plain reference model of the tests together; results,
//    outputs and the store's bytes must agree after every one.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "errors/ErrorExits.h"
#include "fuzz/FuzzHost.h"
#include "linestore/MemoryArray.h"
#include "tests/linestore/StoreTwins.h"
#include "viewer/ViewerSession.h"
#include "viewer/Loader.h"

using fuzzing::require;

namespace {
// ---- The file run ----

// The line rules read plainly: the file ends at the first Ctrl-Z, NULs are
// not there at all, a CR ends a line and takes a following LF with it, and
// an LF not so taken is text, as is a CR right after such an LF.
std::vector<std::string> linesByTheRules(std::string_view file, std::size_t limit) {
    std::string bytes(file.substr(0, file.find('\x1a')));
    std::erase(bytes, '\0');
    std::vector<std::string> lines;
    std::string line;
    bool started = false;
    bool afterTextLineFeed = false;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        char byte = bytes[at];
        if (byte == '\r' && !afterTextLineFeed) {
            lines.push_back(line);
            line.clear();
            started = false;
            if (at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
            continue;
        }
        started = true;
        afterTextLineFeed = byte == '\n';
        if (line.size() < limit) line.push_back(byte);
    }
    if (started) lines.push_back(line);
    return lines;
}

std::string trimmedWithBlank(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    line.push_back(' ');
    return line;
}

void runFile(std::string_view input) {
    if (input.size() < 3) return;
    auto chunkChoice = static_cast<unsigned char>(input[0]);
    auto limitChoice = static_cast<unsigned char>(input[1]);
    auto earlierLongest = static_cast<unsigned char>(input[2]);
    std::string_view file = input.substr(3);
    std::size_t chunk = chunkChoice == 0 ? file.size() + 1 : chunkChoice;
    std::size_t limit = limitChoice < 200 ? std::string::npos : limitChoice - 200u;

    fuzzing::FuzzHost fuzzHost;
    auto fresh = std::make_unique<ViewerSession>(fuzzHost.host);
    ViewerSession& session = *fresh;
    ErrorState& errors = session.errors;
    LoaderState& loader = session.loader;
    loader.longestLine = earlierLongest;  // as left by an earlier, wider file
    openLineStore(session);
    require(errors.resultCode == 0);

    const std::vector<std::string> expected = linesByTheRules(file, limit);
    if (limit == std::string::npos) require(splitDisplayLines(file) == expected);

    LineSplitter splitter;
    splitter.lineLimit = limit;
    const LineSink store = [&session](std::string_view line) { storeLine(session, line); };
    errors.elementNumber = 1;
    try {
        for (std::size_t at = 0; at < file.size(); at += chunk) splitDisplayBytes(splitter, file.substr(at, chunk), store);
        finishDisplayLines(splitter, store);
    } catch (const ProgramEnd&) {
        // Only a line beyond the store's 4,000 ends a load of a file this small.
        require(expected.size() > lineStoreCapacity);
        require(errors.resultCode == 8 && errors.elementNumber == lineStoreCapacity + 1);
        return;
    }
    loader.lineCount = errors.elementNumber - 1;
    require(static_cast<std::size_t>(loader.lineCount) == expected.size());

    std::size_t longest = earlierLongest;
    for (const std::string& line : expected) longest = std::max(longest, line.size());
    require(static_cast<std::size_t>(loader.longestLine) == longest);

    for (int n = 1; n <= loader.lineCount; ++n) {
        const std::string& line = expected[static_cast<std::size_t>(n - 1)];
        require(fetchLine(session, n) == trimmedWithBlank(line));
        require(errors.resultCode == 0 && errors.elementNumber == n);
        std::string exact(line.size(), '#');
        int copied = -1;
        int result = -1;
        getElement(session.storeTable, copied, errors.lineStoreNumber, n, exact, result);
        require(result == 0 && exact == line && static_cast<std::size_t>(copied) == line.size());
    }
}

// ---- The store run ----

constexpr std::int32_t largestSize = 1048575;
constexpr std::size_t fullBlockCapacity = 65525;

struct ModelStore {
    StoreTable* table = nullptr;  // the real store table the model is checked against
    int number = 0;
    bool open = false;
    int count = 0;
    std::uint32_t heldParagraphs = 0;  // memory held since the first open
    std::int32_t capacity = 0;         // free bytes of all blocks right after the open
    std::uint32_t blocks = 0;
    std::map<int, std::string> elements;  // the non-empty ones

    std::size_t liveBytes() const {
        std::size_t total = 0;
        for (const auto& [index, text] : elements) total += text.size() + 3;
        return total;
    }
};

std::uint32_t paragraphsFor(std::int64_t bytes) { return static_cast<std::uint32_t>((bytes + 15) / 16); }

// The index area with its working space, and where the data area starts.
std::size_t indexBytes(int count) { return static_cast<std::size_t>(count + 1) * 5 + 256; }
std::uint32_t dataStart(int count) { return paragraphsFor(static_cast<std::int64_t>(2 * (indexBytes(count) / 2 + 1))); }

// The model of an open, given that the arguments are within their ranges.
int expectedOpen(ModelStore& model, std::int32_t size, int count, std::int32_t& sizeAfter) {
    std::uint32_t needed = paragraphsFor(size);
    if (model.heldParagraphs == 0) model.heldParagraphs = needed;
    if (model.heldParagraphs < needed) return 1;
    model.open = false;
    model.elements.clear();
    if (count > 13049) return 7;
    std::uint32_t start = dataStart(count);
    if ((size < 65536 && static_cast<std::size_t>(size) <= indexBytes(count)) || model.heldParagraphs <= start) return 7;
    std::uint32_t data = model.heldParagraphs - start;
    model.open = true;
    model.count = count;
    model.blocks = data / 4096 + (data % 4096 > 0 ? 1 : 0);
    model.capacity = static_cast<std::int32_t>(data / 4096 * fullBlockCapacity + (data % 4096 > 0 ? 16 * (data % 4096) - 10 : 0));
    sizeAfter = model.capacity;
    return 0;
}

void checkOpen(ModelStore& model, std::int32_t size, int count) {
    std::int32_t sizeAfter = size;
    int expected = expectedOpen(model, size, count, sizeAfter);
    int result = -2;
    storeControl(*model.table, openInDosMemory, model.number, size, count, result);
    require(result == expected);
    if (expected == 0 || expected == 7) require(size == sizeAfter);
}

// A text that no other put repeats, so that a slot read from the wrong place
// shows: a stretch of a fixed noise pattern starting where the serial says,
// with the serial itself in its first and last bytes. Built by whole copies,
// since texts run up to 70,000 bytes.
std::string textOf(std::size_t length, std::uint32_t serial) {
    static const std::string noise = [] {
        std::string bytes(2048, '\0');
        std::uint32_t state = 12345;
        for (char& byte : bytes) {
            state = state * 1103515245u + 12345u;
            byte = static_cast<char>(state >> 24);
        }
        return bytes;
    }();
    std::string text;
    text.reserve(length);
    std::size_t from = serial % 1024;
    while (text.size() < length) text.append(noise, from, std::min<std::size_t>(1024, length - text.size()));
    for (std::size_t k = 0; k < 4 && k < length; ++k) {
        auto byte = static_cast<char>(serial >> (8 * k));
        text[k] = byte;
        text[length - 1 - k] = byte;
    }
    return text;
}

int pickIndex(FuzzedDataProvider& in, const ModelStore& model) {
    switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0: return -1 - in.ConsumeIntegralInRange(0, 40000);
    case 1: return model.count + 1 + in.ConsumeIntegralInRange(0, 40000);
    default: return in.ConsumeIntegralInRange(0, std::max(model.count, 0));
    }
}

int pickStore(FuzzedDataProvider& in, const ModelStore& model) {
    switch (in.ConsumeIntegralInRange(0, 15)) {
    case 0: return in.ConsumeBool() ? -1 : 20;
    case 1: return (model.number + 1) % 20;  // never opened
    default: return model.number;
    }
}

std::size_t pickLength(FuzzedDataProvider& in, const ModelStore& model) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: return 0;
    case 1: return in.ConsumeIntegralInRange<std::size_t>(fullBlockCapacity - 8, fullBlockCapacity + 8);
    case 2: {
        // Around what is left, where a put just fits or just fails.
        std::size_t left = static_cast<std::size_t>(std::max<std::int64_t>(model.capacity - static_cast<std::int64_t>(model.liveBytes()), 0));
        std::size_t near = left > 6 ? left - 6 : 0;
        return near + in.ConsumeIntegralInRange<std::size_t>(0, 6);
    }
    case 3: return in.ConsumeIntegralInRange<std::size_t>(0, 70000);
    case 4: return in.ConsumeIntegralInRange<std::size_t>(0, 2000);
    default: return in.ConsumeIntegralInRange<std::size_t>(1, 64);
    }
}

bool storeUsable(const ModelStore& model, int storeNumber) { return storeNumber == model.number && model.open; }

void checkPut(FuzzedDataProvider& in, ModelStore& model, std::uint32_t serial) {
    int storeNumber = pickStore(in, model);
    int index = pickIndex(in, model);
    std::string text = textOf(pickLength(in, model), serial);
    int result = -2;
    putElement(*model.table, storeNumber, index, text, result);
    if (!storeUsable(model, storeNumber)) {
        require(result == 3);
        return;
    }
    if (index < 0 || index > model.count) {
        require(result == 8);
        return;
    }
    model.elements.erase(index);
    if (text.empty()) {
        require(result == 0);
        return;
    }
    std::size_t needed = text.size() + 3;
    std::size_t roomLeft = static_cast<std::size_t>(model.capacity) - model.liveBytes();
    if (needed >= fullBlockCapacity) {
        // More than the largest block offers.
        require(result == 10);
    } else if (model.blocks == 1) {
        // One block: compaction gathers all that is left, so the result is known.
        require(result == (roomLeft > needed ? 0 : 10));
    } else {
        require(result == 0 || result == 10);
        // A failure compacts every block, so none can have had room.
        if (result == 10) require(roomLeft <= model.blocks * needed);
    }
    if (result == 0) model.elements[index] = text;
}

void checkGet(const ModelStore& model, int storeNumber, int index, std::size_t width) {
    std::string buffer(width, '\x01');
    int copied = -2;
    int result = -2;
    getElement(*model.table, copied, storeNumber, index, buffer, result);
    require(buffer.size() == width);
    if (!storeUsable(model, storeNumber)) {
        require(result == 3);
        return;
    }
    if (index < 0 || index > model.count) {
        require(result == 8);
        return;
    }
    require(result == 0);
    auto found = model.elements.find(index);
    std::string text = found == model.elements.end() ? std::string() : found->second;
    if (width == 0) {
        require(static_cast<std::size_t>(copied) == text.size());
        return;
    }
    std::size_t shown = std::min(width, text.size());
    require(static_cast<std::size_t>(copied) == shown);
    require(buffer.compare(0, shown, text, 0, shown) == 0);
    require(buffer.find_first_not_of(' ', shown) == std::string::npos);
}

// Every element that holds text, and the empty ones too on a small store;
// on a large one a spread of them, so that long runs stay fast.
void checkEveryElement(const ModelStore& model) {
    if (!model.open) return;
    for (const auto& [index, text] : model.elements) checkGet(model, model.number, index, text.size());
    int step = std::max(1, model.count / 300);
    for (int index = 0; index <= model.count; index += step)
        if (!model.elements.contains(index)) checkGet(model, model.number, index, 3);
    if (!model.elements.contains(model.count)) checkGet(model, model.number, model.count, 3);
}

std::int32_t pickSize(FuzzedDataProvider& in, int count) {
    auto base = static_cast<std::int32_t>(indexBytes(count));
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: return in.ConsumeIntegralInRange<std::int32_t>(1, largestSize);
    case 1: return in.ConsumeIntegralInRange<std::int32_t>(65536, 300000);
    default: return in.ConsumeIntegralInRange<std::int32_t>(std::max(base - 40, 1), base + 4000);
    }
}

int pickCount(FuzzedDataProvider& in) {
    return in.ConsumeIntegralInRange(0, 15) == 0 ? in.ConsumeIntegralInRange(0, 14000) : in.ConsumeIntegralInRange(0, 300);
}

void runStore(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    auto table = std::make_unique<StoreTable>();
    ModelStore model;
    model.table = table.get();
    model.number = in.ConsumeIntegralInRange(0, 19);
    int count = pickCount(in);
    checkOpen(model, pickSize(in, count), count);

    std::uint32_t serial = 0;
    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange(0, 15)) {
        case 0: {
            // Reopening: empties the store when its memory suffices.
            int newCount = in.ConsumeBool() ? model.count : pickCount(in);
            checkOpen(model, pickSize(in, newCount), newCount);
            break;
        }
        case 1: {
            // Only opening is supported; every other action, and every store
            // number out of range, is refused and changes nothing.
            std::int32_t sizeIn = 1000;
            int result = -2;
            if (in.ConsumeBool()) {
                storeControl(*model.table, in.ConsumeIntegralInRange(-3, 3) * 2, model.number, sizeIn, model.count, result);
            } else {
                storeControl(*model.table, openInDosMemory, in.ConsumeBool() ? -1 : 20, sizeIn, model.count, result);
            }
            require(result == -1 && sizeIn == 1000);
            break;
        }
        case 2:
            checkEveryElement(model);
            break;
        case 3:
        case 4:
        case 5:
        case 6: {
            int index = pickIndex(in, model);
            auto found = model.elements.find(index);
            std::size_t length = found == model.elements.end() ? 0 : found->second.size();
            std::size_t width = in.ConsumeIntegralInRange<std::size_t>(0, 3) == 0
                                    ? in.ConsumeIntegralInRange<std::size_t>(0, 200)
                                    : length + in.ConsumeIntegralInRange<std::size_t>(0, 4) - std::min<std::size_t>(length, 2);
            checkGet(model, pickStore(in, model), index, width);
            break;
        }
        default:
            checkPut(in, model, ++serial);
            break;
        }
    }
    checkEveryElement(model);
}

// ---- The layout run ----

void runLayout(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    StoreTwins twins;
    ModelStore model;  // only its number, count and capacity steer the picks
    model.number = in.ConsumeIntegralInRange(0, 19);
    model.count = pickCount(in);
    // One to four blocks mostly, so that the store is soon full of holes.
    std::int32_t storeSize = in.ConsumeIntegralInRange(0, 7) == 0
                                 ? pickSize(in, model.count)
                                 : static_cast<std::int32_t>(indexBytes(model.count)) +
                                       in.ConsumeIntegralInRange<std::int32_t>(16, 4 * 65536);
    require(twins.open(openInDosMemory, model.number, storeSize, model.count).empty());
    model.capacity = storeSize;
    std::uint32_t serial = 0;
    while (in.remaining_bytes() > 0) {
        int index = pickIndex(in, model);
        switch (in.ConsumeIntegralInRange(0, 15)) {
        case 0:
            require(twins.open(openInDosMemory, model.number, in.ConsumeBool() ? storeSize : pickSize(in, model.count),
                               model.count).empty());
            break;
        case 1:
        case 2:
        case 3:
            require(twins.get(pickStore(in, model), index, in.ConsumeIntegralInRange<std::size_t>(0, 300)).empty());
            break;
        default:
            require(twins.put(pickStore(in, model), index, textOf(pickLength(in, model), ++serial)).empty());
            break;
        }
    }
    for (int index = 0; index <= model.count; index += std::max(1, model.count / 300))
        require(twins.get(model.number, index, 100).empty());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        runFile(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    } else if (data[0] % 4 == 1) {
        runStore(data + 1, size - 1);
    } else {
        runLayout(data + 1, size - 1);
    }
    return 0;
}
