// Loading a display file line by line into the viewer's line store (store 1,
// line n as element n) and fetching lines back for the pager. Lines count
// from 1; the error report shows the line number in errors.elementNumber.
#include "viewer/Loader.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "displayfile/FetchRule.h"
#include "errors/ErrorExits.h"
#include "linestore/MemoryArray.h"
#include "platform/host/Host.h"
#include "platform/host/HostFiles.h"
#include "platform/host/Interrupts.h"
#include "viewer/ReleasableBytes.h"
#include "viewer/ViewerSession.h"

namespace {
constexpr std::size_t readBlockSize = 65536;

struct OpenFile {
    OpenFiles& files;
    int handle;
    OpenFile(OpenFiles& table, int h) : files(table), handle(h) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { closeFile(files, handle); }
};

// Whether the line being read already cannot be stored, whatever follows
// it: too long for a data block, or past the last line the store can
// number. Storing it at once gives the same report as at its end.
bool lineIsRefused(const ViewerSession& session, const LineSplitter& splitter) {
    if (!splitter.lineStarted) return false;
    return splitter.line.size() >= keptLineLength || session.errors.elementNumber > lineStoreCapacity;
}
}  // namespace

void openLineStore(ViewerSession& session) {
    session.errors.lineStoreNumber = 1;
    session.errors.elementNumber = lineStoreCapacity;
    std::int32_t size = lineStoreBudget;
    storeControl(session.storeTable, openInDosMemory, session.errors.lineStoreNumber, size, lineStoreCapacity, session.errors.resultCode);
    // At start-up the store holds no memory yet, so 1 can only mean that
    // the host would not give the area.
    if (session.errors.resultCode == 1) {
        pc::moveTo(session.host, 22, 30);
        pc::print(session.host, "Unable to use Setmem");
        pc::lineEnd(session.host);
        terminateProgram(session);
    }
    if (session.errors.resultCode != 0) errorReport(session);
}

namespace {
// Stores one line as line errors.elementNumber and moves on; false, with
// the store's result in errors.resultCode, when the store refuses it.
bool keepLine(ViewerSession& session, std::string_view text) {
    int length = static_cast<int>(text.size());
    if (length > session.loader.longestLine) session.loader.longestLine = length;
    putElement(session.storeTable, session.errors.lineStoreNumber, session.errors.elementNumber, text, session.errors.resultCode);
    if (session.errors.resultCode != 0) return false;
    ++session.errors.elementNumber;
    return true;
}

// Where the bytes of the file come from: its open handle, or bytes the
// caller has read already.
struct ByteSource {
    int handle = -1;
    std::string_view bytes;
    std::size_t taken = 0;
    std::size_t size() const { return handle >= 0 ? fileSize(handle) : bytes.size(); }
    std::size_t read(char* to, std::size_t wanted) {
        if (handle >= 0) return readBytes(handle, to, wanted);
        std::size_t n = std::min(wanted, bytes.size() - taken);
        std::copy_n(bytes.data() + taken, n, to);
        taken += n;
        return n;
    }
};

void readRest(ViewerSession& session, ByteSource& source, LineSplitter& splitter, const LineSink& store) {
    // Left unwritten: only what a read brings is touched.
    std::unique_ptr<char[]> block(new char[readBlockSize]);
    while (!splitter.fileEnded) {
        // A huge file takes long to read: Ctrl-C, SIGTERM and SIGHUP end
        // the load between two blocks.
        checkInterrupt();
        std::size_t got = source.read(block.get(), readBlockSize);
        if (got == 0) break;
        splitDisplayBytes(splitter, std::string_view(block.get(), got), store);
        // The failure is certain: nothing after this line is read.
        if (lineIsRefused(session, splitter)) break;
    }
}

// With a reader of other dialects, the whole file first, up to what the
// store could ever hold; a larger one is read as this program's own and
// fails in the store as it would. Its pages go back as the store takes
// their lines, so that the file is not held twice.
void readThroughDialect(ViewerSession& session, ByteSource& source, LineSplitter& splitter, const LineSink& store) {
    ReleasableBytes whole(session.besideOtherSessions ? ReleasableBytes::Holding::heap : ReleasableBytes::Holding::ownPages);
    // Room for all of it and the read that finds the end: no copies as it grows.
    whole.reserve(std::min(source.size(), wholeFileLimit + readBlockSize) + 1);
    std::size_t got = 0;
    do {
        checkInterrupt();
        if (whole.room() == 0) whole.reserve(whole.size() + readBlockSize);
        got = source.read(whole.end(), std::min(whole.room(), readBlockSize));
        whole.grew(got);
    } while (got > 0 && whole.size() <= wholeFileLimit);
    DialectRead read;
    if (whole.size() <= wholeFileLimit) {
        read = session.dialectReader(session.currentFile, whole.view());
        pc::setBrightBackgrounds(session.host, read.brightBackgrounds);
    }
    session.loader.dialect = read.lines;
    session.loader.art = read.art && pc::showsArt(session.host) ? read.art() : nullptr;
    session.loader.lineRgb = std::move(read.lineRgb);
    if (read.rewritten) {
        whole.releaseBefore(whole.size());
        splitDisplayBytes(splitter, *read.rewritten, store);
    } else {
        std::string_view bytes = whole.view();
        for (std::size_t at = 0; at < bytes.size(); at += readBlockSize) {
            splitDisplayBytes(splitter, bytes.substr(at, readBlockSize), store);
            whole.releaseBefore(at + readBlockSize);
        }
    }
    if (!lineIsRefused(session, splitter) && whole.size() > wholeFileLimit) readRest(session, source, splitter, store);
}

void loadFrom(ViewerSession& session, ByteSource& source, const LineSink& store) {
    session.errors.elementNumber = 1;
    session.loader.dialect = codes::Dialect::wildcat;
    session.loader.art.reset();
    session.loader.lineRgb.reset();
    LineSplitter splitter;
    splitter.lineLimit = keptLineLength;
    if (session.dialectReader) {
        readThroughDialect(session, source, splitter, store);
    } else {
        readRest(session, source, splitter, store);
    }
    finishDisplayLines(splitter, store);
    session.loader.lineCount = session.errors.elementNumber - 1;
    // Every line of a file with exact colours has its entry, so that none
    // takes the colours a line before it ended in.
    auto& lineRgb = session.loader.lineRgb;
    if (lineRgb && lineRgb->size() < static_cast<std::size_t>(session.loader.lineCount)) {
        auto padded = std::make_shared<std::vector<LineRgb>>(*lineRgb);
        padded->resize(static_cast<std::size_t>(session.loader.lineCount));
        lineRgb = std::move(padded);
    }
}

void loadInto(ViewerSession& session, const LineSink& store) {
    OpenFile file(session.files, session.currentHostFile.empty() ? openForReading(session.files, session.currentFile)
                                                                  : openHostFile(session.files, session.currentHostFile));
    ByteSource source{file.handle, {}};
    loadFrom(session, source, store);
}

struct StoreRefused {};
}  // namespace

std::string readFailureReason(int errorNumber) {
    switch (errorNumber) {
        case 53: return "not found";
        case 76: return "its directory is not there";
        case 70: return "access denied";
        case 75: return "not a file that can be read";
        case 64: return "bad file name";
        default: return "cannot be read (error " + std::to_string(errorNumber) + ")";
    }
}

std::string storeRefusalReason(int resultCode, int lineNumber) {
    if (resultCode == 8) return "more than 4,000 lines";
    return "line " + std::to_string(lineNumber) + " does not fit in the line store";
}

void loadDisplayFile(ViewerSession& session) {
    loadInto(session, [&session](std::string_view line) { storeLine(session, line); });
}

void loadDisplayBytes(ViewerSession& session, std::string_view bytes) {
    ByteSource source{-1, bytes};
    loadFrom(session, source, [&session](std::string_view line) { storeLine(session, line); });
}

std::string loadEditedFile(ViewerSession& session) {
    try {
        loadInto(session, [&session](std::string_view line) {
            if (!keepLine(session, line)) throw StoreRefused{};
        });
    } catch (const RunTimeFailure& failure) {
        return readFailureReason(failure.errorNumber);
    } catch (const StoreRefused&) {
        return storeRefusalReason(session.errors.resultCode, session.errors.elementNumber);
    }
    return {};
}

void storeLine(ViewerSession& session, std::string_view text) {
    if (!keepLine(session, text)) errorReport(session);
}

const LineRgb* lineRgbOf(const ViewerSession& session, int n) {
    const auto& lines = session.loader.lineRgb;
    if (!lines || n < 1 || static_cast<std::size_t>(n) > lines->size()) return nullptr;
    return &(*lines)[static_cast<std::size_t>(n - 1)];
}

std::optional<std::string> fetchStoredLine(ViewerSession& session, int n) {
    session.errors.elementNumber = n;
    std::string& buffer = session.loader.fetchBuffer;
    buffer.resize(static_cast<std::size_t>(session.loader.longestLine), ' ');
    int copied = 0;
    getElement(session.storeTable, copied, session.errors.lineStoreNumber, session.errors.elementNumber, buffer,
               session.errors.resultCode);
    if (session.errors.resultCode != 0) return std::nullopt;
    // Past the copied text the buffer is blank.
    std::string line;
    fetchedForm(std::string_view(buffer.data(), static_cast<std::size_t>(copied)), line);
    return line;
}

std::string fetchLine(ViewerSession& session, int n) {
    std::optional<std::string> line = fetchStoredLine(session, n);
    if (!line) errorReport(session);
    return std::move(*line);
}
