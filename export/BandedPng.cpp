// The PNG file format written by hand: signature, IHDR, PLTE, IDAT chunks
// of at most 1 MiB, IEND; each chunk's CRC from zlib. Every row has filter
// type 0 (none) before its bytes, as the single-threaded writer does.
#include "export/BandedPng.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace {

void bigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void chunk(std::string& out, const char* type, const std::string& data) {
    bigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + start), static_cast<uInt>(out.size() - start));
    bigEndian(out, static_cast<std::uint32_t>(crc));
}

// One band deflated as raw data (no zlib header), ended by a full flush,
// or, for the last band, by the end of the stream.
bool deflateBand(const std::string& raw, bool last, std::string& out, uLong& adler) {
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    out.resize(deflateBound(&z, static_cast<uLong>(raw.size())) + 16);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
    bool ok = last ? result == Z_STREAM_END : result == Z_OK;
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    adler = adler32(1L, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uInt>(raw.size()));
    return ok;
}

}  // namespace

bool writeBandedPng(std::string& out, int width, int height, int depth, const Rgb* palette, int colours,
                    const std::function<void(int y, std::uint8_t* row)>& drawRow, std::size_t rowBytes) {
    // The bands follow the image's size, not the machine's cores, so that an
    // image's bytes are the same wherever it is made: about 256 KiB a band.
    const std::size_t bands = std::clamp<std::size_t>(static_cast<std::size_t>(height) * (rowBytes + 1) >> 18, 1, 16);
    const std::size_t rowsPerBand = (static_cast<std::size_t>(height) + bands - 1) / bands;
    std::vector<std::string> raw(bands), packed(bands);
    std::vector<uLong> adlers(bands, 1);
    std::vector<char> ok(bands, 1);
    for (std::size_t b = 0; b < bands; ++b) {
        std::size_t first = std::min(b * rowsPerBand, static_cast<std::size_t>(height));
        std::size_t last = std::min(first + rowsPerBand, static_cast<std::size_t>(height));
        // Each row behind its filter type byte, 0.
        raw[b].assign((last - first) * (rowBytes + 1), '\0');
        auto* at = reinterpret_cast<std::uint8_t*>(raw[b].data());
        for (std::size_t y = first; y < last; ++y, at += rowBytes + 1) drawRow(static_cast<int>(y), at + 1);
    }
    std::vector<std::thread> workers;
    for (std::size_t b = 0; b < bands; ++b)
        workers.emplace_back([&, b] { ok[b] = deflateBand(raw[b], b + 1 == bands, packed[b], adlers[b]); });
    for (std::thread& worker : workers) worker.join();
    if (std::find(ok.begin(), ok.end(), 0) != ok.end()) return false;

    std::string stream = "\x78\x01";  // deflate, 32 KiB window, the fastest level
    uLong adler = 1;
    for (std::size_t b = 0; b < bands; ++b) {
        stream += packed[b];
        adler = adler32_combine(adler, adlers[b], static_cast<z_off_t>(raw[b].size()));
    }
    bigEndian(stream, static_cast<std::uint32_t>(adler));

    out = "\x89PNG\r\n\x1a\n";
    std::string header;
    bigEndian(header, static_cast<std::uint32_t>(width));
    bigEndian(header, static_cast<std::uint32_t>(height));
    header += static_cast<char>(depth);
    header += static_cast<char>(palette ? 3 : 2);
    header += std::string(3, '\0');
    chunk(out, "IHDR", header);
    if (palette) {
        std::string entries;
        for (int i = 0; i < colours; ++i) entries += static_cast<char>(palette[i].r), entries += static_cast<char>(palette[i].g), entries += static_cast<char>(palette[i].b);
        chunk(out, "PLTE", entries);
    }
    for (std::size_t at = 0; at < stream.size(); at += 1 << 20) chunk(out, "IDAT", stream.substr(at, 1 << 20));
    chunk(out, "IEND", "");
    return true;
}
