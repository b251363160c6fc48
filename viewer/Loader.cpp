// Loading a display file line by line into the viewer's line store (store 1,
// line n as element n) and fetching lines back for the pager. Lines count
// from 1; the error report shows the line number in errors.elementNumber.
#include "viewer/Loader.h"

#include <algorithm>
#include <cstdint>

#include "displayfile/FetchRule.h"
#include "errors/ErrorExits.h"
#include "linestore/MemoryArray.h"
#include "platform/host/Host.h"
#include "platform/host/HostFiles.h"
#include "platform/host/Interrupts.h"

LoaderState loader;
std::string currentFile;
std::string currentHostFile;

namespace {
constexpr std::size_t readBlockSize = 65536;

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
}  // namespace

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
    std::string line;
    fetchedForm(std::string_view(buffer.data(), static_cast<std::size_t>(copied)), line);
    return line;
}
