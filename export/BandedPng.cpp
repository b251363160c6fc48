// The PNG file format written by hand: signature, IHDR, PLTE, IDAT chunks
// of at most 1 MiB, IEND; each chunk's CRC from zlib. Every row has filter
// type 0 (none) before its bytes, as the single-threaded writer does.
#include "export/BandedPng.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>
#include <vector>

namespace {

void bigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// A chunk of `type` whose data is the pieces one after the other.
void chunk(std::string& out, const char* type, std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (std::string_view piece : pieces) size += piece.size();
    bigEndian(out, static_cast<std::uint32_t>(size));
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
    out.append(type, 4);
    for (std::string_view piece : pieces) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
        out += piece;
    }
    bigEndian(out, static_cast<std::uint32_t>(crc));
}

// On images of text zlib's second level is no slower than its first and
// makes files a fifth smaller; the smaller hash of memory level 6 costs
// each band's stream less to set up for about 1% more bytes.
constexpr int level = 2;
constexpr int memoryLevel = 6;

// A band's rows, each behind its filter type byte, and what deflate made of
// them. The buffers are left unfilled until written, so that pages the
// compressed data does not reach are never touched.
struct Band {
    std::unique_ptr<std::uint8_t[]> raw;
    std::size_t rawSize = 0;
    std::unique_ptr<std::uint8_t[]> packed;
    std::size_t packedSize = 0;
    uLong adler = 1;
    bool ok = false;
};

// One band deflated as raw data (no zlib header), ended by a full flush,
// or, for the last band, by the end of the stream; `z` is made ready for
// the next band after.
void deflateBand(z_stream& z, Band& band, bool last) {
    std::size_t room = deflateBound(&z, static_cast<uLong>(band.rawSize)) + 16;
    try {
        band.packed = std::make_unique_for_overwrite<std::uint8_t[]>(room);
    } catch (const std::bad_alloc&) {
        return;  // not ok: nothing may leave a thread
    }
    z.next_in = band.raw.get();
    z.avail_in = static_cast<uInt>(band.rawSize);
    z.next_out = band.packed.get();
    z.avail_out = static_cast<uInt>(room);
    int result = deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
    band.ok = last ? result == Z_STREAM_END : result == Z_OK;
    band.packedSize = room - z.avail_out;
    deflateReset(&z);
    band.adler = adler32(1L, band.raw.get(), static_cast<uInt>(band.rawSize));
}

// Between the drawing and the threads: how many bands are drawn (all of
// them, as far as the threads go, once the drawing failed, so that they
// stop), and the buffers of the bands: a few go round, given back once
// their band is deflated, since new memory costs the process a fault a
// page to draw into.
class BandHandover {
public:
    static constexpr std::size_t failed = std::numeric_limits<std::size_t>::max();
    BandHandover(std::size_t bands, std::size_t buffers) : limit_(buffers) { spare_.reserve(bands); }
    void drawn(std::size_t bands) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            drawn_ = bands;
        }
        changed_.notify_all();
    }
    // Waits until band b is drawn; false when the drawing failed instead.
    bool waitFor(std::size_t b) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return drawn_ > b; });
        return drawn_ != failed;
    }
    // A buffer of `size` bytes for the next band: one given back, else a
    // new one while fewer than the limit are made, else the next given back.
    std::unique_ptr<std::uint8_t[]> take(std::size_t size) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return !spare_.empty() || made_ < limit_; });
        if (!spare_.empty()) {
            std::unique_ptr<std::uint8_t[]> buffer = std::move(spare_.back());
            spare_.pop_back();
            return buffer;
        }
        ++made_;
        lock.unlock();
        return std::make_unique_for_overwrite<std::uint8_t[]>(size);
    }
    // Never allocates: there is room for every band's.
    void giveBack(std::unique_ptr<std::uint8_t[]> buffer) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            spare_.push_back(std::move(buffer));
        }
        changed_.notify_all();
    }
    // When a thread could not start, its bands are deflated only once all
    // are drawn: a buffer for each.
    void noLimit() { limit_ = std::numeric_limits<std::size_t>::max(); }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t drawn_ = 0;
    std::size_t limit_;
    std::size_t made_ = 0;
    std::vector<std::unique_ptr<std::uint8_t[]>> spare_;
};

// Deflates bands first, first + step, ... each once it is drawn, and
// gives its buffer back (a band not deflated stays not ok).
void deflateBands(std::vector<Band>& work, std::size_t first, std::size_t step, BandHandover& handover) {
    z_stream z{};
    bool ready = deflateInit2(&z, level, Z_DEFLATED, -15, memoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    for (std::size_t b = first; b < work.size() && handover.waitFor(b); b += step) {
        if (ready) deflateBand(z, work[b], b + 1 == work.size());
        handover.giveBack(std::move(work[b].raw));
    }
    if (ready) deflateEnd(&z);
}

// Draws the bands in turn, each row behind its filter type, 0, each
// handed over once it is whole.
void drawBands(std::vector<Band>& work, int height, std::size_t rowsPerBand, std::size_t rowBytes,
               const std::function<void(int y, std::uint8_t* row)>& drawRow, BandHandover& handover) {
    for (std::size_t b = 0; b < work.size(); ++b) {
        std::size_t first = std::min(b * rowsPerBand, static_cast<std::size_t>(height));
        std::size_t last = std::min(first + rowsPerBand, static_cast<std::size_t>(height));
        Band& band = work[b];
        band.rawSize = (last - first) * (rowBytes + 1);
        band.raw = handover.take(rowsPerBand * (rowBytes + 1));
        std::uint8_t* at = band.raw.get();
        for (std::size_t y = first; y < last; ++y, at += rowBytes + 1) {
            *at = 0;
            drawRow(static_cast<int>(y), at + 1);
        }
        handover.drawn(b + 1);
    }
}

std::string_view bytesOf(const Band& band) {
    return {reinterpret_cast<const char*>(band.packed.get()), band.packedSize};
}

}  // namespace

bool writeBandedPng(std::string& out, int width, int height, int depth, const Rgb* palette, int colours,
                    const std::function<void(int y, std::uint8_t* row)>& drawRow, std::size_t rowBytes) {
    // The bands follow the image's size, not the machine's cores, so that an
    // image's bytes are the same wherever it is made: about 256 KiB a band.
    const std::size_t bands = std::clamp<std::size_t>(static_cast<std::size_t>(height) * (rowBytes + 1) >> 18, 1, 16);
    const std::size_t rowsPerBand = (static_cast<std::size_t>(height) + bands - 1) / bands;
    std::vector<Band> work(bands);
    // The bands are deflated on other threads while the next ones are drawn.
    // A band takes two to three times as long to deflate as to draw, so
    // four threads keep up with the drawing; more would only cost their
    // start and their streams' memory.
    const std::size_t threads = std::min<std::size_t>(bands, 4);
    BandHandover handover(bands, threads + 2);
    std::vector<std::thread> workers;
    std::vector<std::size_t> unstarted;
    workers.reserve(threads);
    unstarted.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t) {
        try {
            workers.emplace_back(deflateBands, std::ref(work), t, threads, std::ref(handover));
        } catch (const std::exception&) {
            unstarted.push_back(t);  // no thread to be had: deflated here once all are drawn
            handover.noLimit();
        }
    }
    auto joinWorkers = [&workers] {
        for (std::thread& worker : workers) worker.join();
    };
    try {
        drawBands(work, height, rowsPerBand, rowBytes, drawRow, handover);
    } catch (...) {
        // Out of memory, say: the threads stop before the failure goes on.
        handover.drawn(BandHandover::failed);
        joinWorkers();
        throw;
    }
    for (std::size_t t : unstarted) deflateBands(work, t, threads, handover);
    joinWorkers();
    if (std::any_of(work.begin(), work.end(), [](const Band& band) { return !band.ok; })) return false;

    uLong adler = 1;
    std::size_t packedSize = 0;
    for (const Band& band : work) {
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.rawSize));
        packedSize += band.packedSize;
    }
    std::string trailer;
    bigEndian(trailer, static_cast<std::uint32_t>(adler));

    out.clear();
    out.reserve(packedSize + 64 + 3 * static_cast<std::size_t>(colours) + 12 * (packedSize / (1 << 20) + bands + 4));
    out = "\x89PNG\r\n\x1a\n";
    std::string header;
    bigEndian(header, static_cast<std::uint32_t>(width));
    bigEndian(header, static_cast<std::uint32_t>(height));
    header += static_cast<char>(depth);
    header += static_cast<char>(palette ? 3 : 2);
    header += std::string(3, '\0');
    chunk(out, "IHDR", {header});
    if (palette) {
        std::string entries;
        for (int i = 0; i < colours; ++i) entries += static_cast<char>(palette[i].r), entries += static_cast<char>(palette[i].g), entries += static_cast<char>(palette[i].b);
        chunk(out, "PLTE", {entries});
    }
    // The zlib header (deflate, 32 KiB window, a fast level) before the
    // first band and the check of all the rows after the last; a band's
    // data in chunks of at most 1 MiB.
    constexpr std::size_t chunkLimit = std::size_t{1} << 20;
    for (std::size_t b = 0; b < bands; ++b) {
        std::string_view data = bytesOf(work[b]);
        do {
            std::string_view piece = data.substr(0, chunkLimit);
            data.remove_prefix(piece.size());
            std::string_view before = b == 0 && piece.data() == bytesOf(work[b]).data() ? "\x78\x5e" : "";
            std::string_view after = b + 1 == bands && data.empty() ? std::string_view(trailer) : "";
            chunk(out, "IDAT", {before, piece, after});
        } while (!data.empty());
    }
    chunk(out, "IEND", {});
    return true;
}
