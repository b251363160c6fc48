// Loading a display file line by line into the viewer's line store (store 1,
// line n as element n) and fetching lines back for the pager. Lines count
// from 1; the error report shows the line number in errors.elementNumber.
#include "viewer/Loader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "errors/ErrorExits.h"
#include "linestore/MemoryArray.h"
#include "platform/host/Host.h"
#include "platform/host/HostFiles.h"
#include "platform/host/Interrupts.h"

LoaderState loader;
std::string currentFile;
std::string currentHostFile;

namespace {
constexpr char nul = 0;
constexpr char lineFeed = 10;
constexpr char carriageReturn = 13;
constexpr char ctrlZ = 26;
constexpr std::size_t readBlockSize = 65536;
// One byte more than a data block can take: enough for the store to refuse
// an over-long line with its own result, without holding all of it.
constexpr std::size_t keptLineLength = 65522;

struct OpenFile {
    int handle;
    explicit OpenFile(int h) : handle(h) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { closeFile(handle); }
};

// Whether the line being read already cannot be stored, whatever follows
// it: too long for a data block, or past the last line the store can
// number. Storing it at once gives the same report as at its end.
bool lineIsRefused(const LineSplitter& splitter) {
    if (!splitter.lineStarted) return false;
    return splitter.line.size() >= keptLineLength || errors.elementNumber > lineStoreCapacity;
}

void keep(LineSplitter& splitter, char byte) {
    splitter.lineStarted = true;
    if (splitter.line.size() < splitter.lineLimit) splitter.line.push_back(byte);
}

// The bytes with a rule of their own; every other byte is text of the line.
bool isLineText(char byte) {
    if (static_cast<unsigned char>(byte) > static_cast<unsigned char>(ctrlZ)) return true;
    return byte != nul && byte != lineFeed && byte != carriageReturn && byte != ctrlZ;
}

// Where the first byte at or after `at` that is not text of the line lies
// (bytes.size() if none). Eight bytes are looked at a time: a byte below
// Ctrl-Z + 1 sets its top bit in (word - 0x1B..1B) & ~word, and the lowest
// bit set belongs to the first such byte (a borrow only runs upwards).
std::size_t textEnd(std::string_view bytes, std::size_t at) {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t tops = 0x8080808080808080u;
    constexpr std::uint64_t belowRuleBytes = ones * (ctrlZ + 1);
    while (true) {
        if constexpr (std::endian::native == std::endian::little) {
            while (bytes.size() - at >= sizeof(std::uint64_t)) {
                std::uint64_t word;
                std::memcpy(&word, bytes.data() + at, sizeof word);
                std::uint64_t low = (word - belowRuleBytes) & ~word & tops;
                if (low != 0) {
                    at += static_cast<std::size_t>(std::countr_zero(low)) / 8;
                    break;
                }
                at += sizeof word;
            }
        }
        while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) > static_cast<unsigned char>(ctrlZ)) ++at;
        // Tabs, ESC's neighbours and the other controls below Ctrl-Z are text.
        if (at == bytes.size() || !isLineText(bytes[at])) return at;
        ++at;
    }
}

// Keeps a run of text bytes at once, as keeping them one by one would.
void keepText(LineSplitter& splitter, std::string_view text) {
    splitter.lineStarted = true;
    if (splitter.line.size() < splitter.lineLimit) splitter.line.append(text.substr(0, splitter.lineLimit - splitter.line.size()));
    splitter.afterLineEndCr = false;
    splitter.afterLoneLf = false;
}
}  // namespace

void splitDisplayBytes(LineSplitter& splitter, std::string_view bytes, const LineSink& onLine) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (splitter.fileEnded) return;
        char byte = bytes[at];
        if (isLineText(byte)) {
            std::size_t end = textEnd(bytes, at + 1);
            if (!splitter.lineStarted && end < bytes.size() && bytes[end] == carriageReturn) {
                // A whole line ended by its CR: handed on where it lies,
                // with the state that keeping it and its CR would leave.
                onLine(bytes.substr(at, std::min(end - at, splitter.lineLimit)));
                splitter.afterLineEndCr = true;
                splitter.afterLoneLf = false;
                at = end + 1;
                continue;
            }
            keepText(splitter, bytes.substr(at, end - at));
            at = end;
            continue;
        }
        ++at;
        switch (byte) {
        case nul:
            // Dropped as if never there, so it also leaves CR LF a pair.
            continue;
        case ctrlZ:
            splitter.fileEnded = true;
            return;
        case carriageReturn:
            if (splitter.afterLoneLf) {
                keep(splitter, byte);
                splitter.afterLoneLf = false;
                continue;
            }
            onLine(splitter.line);
            splitter.line.clear();
            splitter.lineStarted = false;
            splitter.afterLineEndCr = true;
            continue;
        case lineFeed:
            if (splitter.afterLineEndCr) {
                splitter.afterLineEndCr = false;
                continue;
            }
            keep(splitter, byte);
            splitter.afterLoneLf = true;
            continue;
        }
    }
}

void finishDisplayLines(LineSplitter& splitter, const LineSink& onLine) {
    if (splitter.lineStarted) onLine(splitter.line);
    splitter.line.clear();
    splitter.lineStarted = false;
    splitter.fileEnded = true;
}

std::vector<std::string> splitDisplayLines(std::string_view bytes) {
    std::vector<std::string> lines;
    LineSink collect = [&lines](std::string_view line) { lines.emplace_back(line); };
    LineSplitter splitter;
    splitDisplayBytes(splitter, bytes, collect);
    finishDisplayLines(splitter, collect);
    return lines;
}

void openLineStore() {
    errors.lineStoreNumber = 1;
    errors.elementNumber = lineStoreCapacity;
    std::int32_t size = lineStoreBudget;
    storeControl(openInDosMemory, errors.lineStoreNumber, size, lineStoreCapacity, errors.resultCode);
    // At start-up the store holds no memory yet, so 1 can only mean that
    // the host would not give the area.
    if (errors.resultCode == 1) {
        pc::moveTo(22, 30);
        pc::print("Unable to use Setmem");
        pc::lineEnd();
        terminateProgram();
    }
    if (errors.resultCode != 0) errorReport();
}

namespace {
// Stores one line as line errors.elementNumber and moves on; false, with
// the store's result in errors.resultCode, when the store refuses it.
bool keepLine(std::string_view text) {
    int length = static_cast<int>(text.size());
    if (length > loader.longestLine) loader.longestLine = length;
    putElement(errors.lineStoreNumber, errors.elementNumber, text, errors.resultCode);
    if (errors.resultCode != 0) return false;
    ++errors.elementNumber;
    return true;
}

// More than the store can hold in any dialect.
constexpr std::size_t wholeFileLimit = 8u << 20;

DialectReader& dialectReader() {
    static DialectReader reader;
    return reader;
}

void readRest(int handle, LineSplitter& splitter, std::string& block, const LineSink& store) {
    while (!splitter.fileEnded) {
        // A huge file takes long to read: Ctrl-C, SIGTERM and SIGHUP end
        // the load between two blocks.
        checkInterrupt();
        std::size_t got = readBytes(handle, block.data(), block.size());
        if (got == 0) break;
        splitDisplayBytes(splitter, std::string_view(block.data(), got), store);
        // The failure is certain: nothing after this line is read.
        if (lineIsRefused(splitter)) break;
    }
}

// With a reader of other dialects, the whole file first, up to what the
// store could ever hold; a larger one is read as this program's own and
// fails in the store as it would.
void readThroughDialect(int handle, LineSplitter& splitter, std::string& block, const LineSink& store) {
    std::string whole;
    // Room for all of it at once: no copies as it grows.
    whole.reserve(std::min(fileSize(handle), wholeFileLimit + readBlockSize));
    std::size_t got = 0;
    do {
        checkInterrupt();
        got = readBytes(handle, block.data(), block.size());
        whole.append(block.data(), got);
    } while (got > 0 && whole.size() <= wholeFileLimit);
    DialectRead read = whole.size() <= wholeFileLimit ? dialectReader()(currentFile, whole) : DialectRead{};
    loader.dialect = read.lines;
    splitDisplayBytes(splitter, read.rewritten ? *read.rewritten : whole, store);
    if (!lineIsRefused(splitter) && whole.size() > wholeFileLimit) readRest(handle, splitter, block, store);
}

void loadInto(const LineSink& store) {
    OpenFile file(currentHostFile.empty() ? openForReading(currentFile) : openHostFile(currentHostFile));
    errors.elementNumber = 1;
    loader.dialect = codes::Dialect::wildcat;
    LineSplitter splitter;
    splitter.lineLimit = keptLineLength;
    std::string block(readBlockSize, '\0');
    if (dialectReader()) {
        readThroughDialect(file.handle, splitter, block, store);
    } else {
        readRest(file.handle, splitter, block, store);
    }
    finishDisplayLines(splitter, store);
    loader.lineCount = errors.elementNumber - 1;
}

struct StoreRefused {};

// What the operator reads for a run-time failure of opening or reading.
std::string failureReason(int errorNumber) {
    switch (errorNumber) {
        case 53: return "not found";
        case 76: return "its directory is not there";
        case 70: return "access denied";
        case 75: return "not a file that can be read";
        case 64: return "bad file name";
        default: return "cannot be read (error " + std::to_string(errorNumber) + ")";
    }
}
}  // namespace

void installDialectReader(DialectReader reader) { dialectReader() = std::move(reader); }

void loadDisplayFile() {
    loadInto([](std::string_view line) { storeLine(line); });
}

std::string loadEditedFile() {
    try {
        loadInto([](std::string_view line) {
            if (!keepLine(line)) throw StoreRefused{};
        });
    } catch (const RunTimeFailure& failure) {
        return failureReason(failure.errorNumber);
    } catch (const StoreRefused&) {
        if (errors.resultCode == 8) return "more than 4,000 lines";
        return "line " + std::to_string(errors.elementNumber) + " does not fit in the line store";
    }
    return {};
}

void storeLine(std::string_view text) {
    if (!keepLine(text)) errorReport();
}

std::string fetchLine(int n) {
    errors.elementNumber = n;
    std::string& buffer = loader.fetchBuffer;
    buffer.resize(static_cast<std::size_t>(loader.longestLine), ' ');
    int copied = 0;
    getElement(copied, errors.lineStoreNumber, errors.elementNumber, buffer, errors.resultCode);
    if (errors.resultCode != 0) errorReport();
    // Past the copied text the buffer is blank.
    std::size_t kept = std::string_view(buffer.data(), static_cast<std::size_t>(copied)).find_last_not_of(' ') + 1;
    std::string line;
    line.reserve(kept + 1);
    line.append(buffer, 0, kept).push_back(' ');
    return line;
}
