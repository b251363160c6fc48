// Splitting display-file bytes into lines. A line that lies whole within
// one block and lost no NUL is handed on where it lies; only a line that
// runs across blocks, or from which a NUL was dropped, is copied.
#include "displayfile/LineSplitter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
constexpr char nul = 0;
constexpr char lineFeed = 10;
constexpr char carriageReturn = 13;
constexpr char ctrlZ = 26;

// The bytes with a rule of their own; every other byte is text of the line.
bool isLineText(char byte) {
    if (static_cast<unsigned char>(byte) > static_cast<unsigned char>(ctrlZ)) return true;
    return byte != nul && byte != lineFeed && byte != carriageReturn && byte != ctrlZ;
}

// Where the first byte at or after `at` that is not text of the line lies
// (bytes.size() if none). Sixteen bytes are looked at a time where the
// processor has SSE2 (a byte at most Ctrl-Z is its own minimum with
// Ctrl-Z), else eight: a byte below Ctrl-Z + 1 sets its top bit in
// (word - 0x1B..1B) & ~word, and the lowest bit set belongs to the first
// such byte (a borrow only runs upwards).
// Inlined into the pass: a call a line would cost more than the scan of a short one.
[[gnu::always_inline]] inline std::size_t textEnd(std::string_view bytes, std::size_t at) {
    while (true) {
#ifdef __SSE2__
        const __m128i ruleBytes = _mm_set1_epi8(ctrlZ);
        while (bytes.size() - at >= 16) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
            auto low = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(block, ruleBytes), block)));
            if (low != 0) {
                at += static_cast<std::size_t>(std::countr_zero(low));
                break;
            }
            at += 16;
        }
#else
        constexpr std::uint64_t ones = 0x0101010101010101u;
        constexpr std::uint64_t tops = 0x8080808080808080u;
        constexpr std::uint64_t belowRuleBytes = ones * (ctrlZ + 1);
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
#endif
        while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) > static_cast<unsigned char>(ctrlZ)) ++at;
        // Tabs, ESC's neighbours and the other controls below Ctrl-Z are text.
        if (at == bytes.size() || !isLineText(bytes[at])) return at;
        ++at;
    }
}

// One block's pass. Kept bytes of the current line from `from` up to the
// byte being looked at are still in the block, not yet in splitter.line.
// The sink takes a DisplayLine, or only its stored bytes.
template <class Sink>
class BlockPass {
public:
    BlockPass(LineSplitter& splitter, std::string_view bytes, const Sink& onLine)
        : s_(splitter), bytes_(bytes), onLine_(onLine) {}

    void run() {
        std::size_t at = 0;
        while (at < bytes_.size()) {
            char byte = bytes_[at];
            if (s_.crJustBefore) settleCr(byte == lineFeed);
            if (isLineText(byte)) {
                std::size_t end = textEnd(bytes_, at + 1);
                if (!s_.lineStarted && !s_.copied && end + 1 < bytes_.size() && bytes_[end] == carriageReturn &&
                    bytes_[end + 1] == lineFeed) {
                    // Nearly every line: its text, CR and LF within this
                    // block, handed on where it lies.
                    hand(bytes_.substr(at, std::min(end - at, s_.lineLimit)), end, nullptr);
                    ++s_.ends.crLf;
                    ++s_.lineFeeds;
                    s_.afterLineEndCr = false;
                    s_.afterLoneLf = false;
                    s_.lineStart = s_.consumed + end + 2;
                    from_ = at = end + 2;
                    continue;
                }
                at = end;
                s_.lineStarted = true;
                s_.afterLineEndCr = false;
                s_.afterLoneLf = false;
                continue;
            }
            switch (byte) {
            case nul:
                // Dropped as if never there, so it also leaves CR LF a pair.
                dropNul(at);
                break;
            case ctrlZ:
                s_.fileEnded = true;
                keepPending(at);
                s_.consumed += at;
                return;
            case carriageReturn:
                if (s_.afterLoneLf) {
                    s_.afterLoneLf = false;
                    break;
                }
                endLine(at);
                break;
            case lineFeed:
                ++s_.lineFeeds;
                if (s_.afterLineEndCr) {
                    s_.afterLineEndCr = false;
                    s_.lineStart = s_.consumed + at + 1;
                    from_ = at + 1;
                    break;
                }
                ++s_.ends.loneLf;
                ++s_.lineFeedsInLine;
                if (s_.ends.firstLoneLf == std::string_view::npos) s_.ends.firstLoneLf = s_.consumed + at;
                s_.lineStarted = true;
                s_.afterLoneLf = true;
                break;
            }
            ++at;
        }
        keepPending(at);
        s_.consumed += bytes_.size();
    }

private:
    void settleCr(bool lineFeedFollows) {
        s_.crJustBefore = false;
        if (lineFeedFollows) {
            ++s_.ends.crLf;
        } else {
            ++s_.ends.loneCr;
        }
    }

    // Moves the kept bytes before `at` into splitter.line.
    void keepPending(std::size_t at) {
        if (at > from_) {
            std::size_t room = s_.line.size() < s_.lineLimit ? s_.lineLimit - s_.line.size() : 0;
            std::size_t count = std::min(at - from_, room);
            if (s_.traceOffsets && s_.lostNul)
                for (std::size_t k = 0; k < count; ++k) s_.offsets.push_back(static_cast<std::uint32_t>(s_.consumed + from_ + k));
            s_.line.append(bytes_.substr(from_, count));
        }
        if (s_.lineStarted) s_.copied = true;
        from_ = at;
    }

    void dropNul(std::size_t at) {
        keepPending(at);
        from_ = at + 1;
        s_.copied = true;
        if (!s_.lostNul && s_.traceOffsets) {
            // Until the first NUL the kept bytes lie one after another.
            for (std::size_t k = 0; k < s_.line.size(); ++k) s_.offsets.push_back(static_cast<std::uint32_t>(s_.lineStart + k));
        }
        s_.lostNul = true;
    }

    // Hands on a line whose end lies at `end` in this block.
    void hand(std::string_view stored, std::size_t end, const std::vector<std::uint32_t>* offsets) {
        ++s_.lineNumber;
        if constexpr (std::is_same_v<Sink, LineSink>) {
            onLine_(stored);
        } else {
            onLine_(DisplayLine{s_.lineNumber, stored, s_.lineStart, s_.consumed + end, offsets,
                                s_.lineFeeds - s_.lineFeedsInLine});
        }
    }

    void endLine(std::size_t at) {
        if (s_.copied) {
            keepPending(at);
            hand(s_.line, at, s_.traceOffsets && s_.lostNul ? &s_.offsets : nullptr);
        } else {
            hand(bytes_.substr(from_, std::min(at - from_, s_.lineLimit)), at, nullptr);
        }
        s_.line.clear();
        s_.offsets.clear();
        s_.lineFeedsInLine = 0;
        s_.copied = false;
        s_.lostNul = false;
        s_.lineStarted = false;
        s_.afterLineEndCr = true;
        s_.crJustBefore = true;
        s_.lineStart = s_.consumed + at + 1;
        from_ = at + 1;
    }

    LineSplitter& s_;
    std::string_view bytes_;
    const Sink& onLine_;
    std::size_t from_ = 0;
};
}  // namespace

void splitDisplayBytes(LineSplitter& splitter, std::string_view bytes, const DisplayLineSink& onLine) {
    if (splitter.fileEnded) return;
    BlockPass<DisplayLineSink>(splitter, bytes, onLine).run();
}

void splitDisplayBytes(LineSplitter& splitter, std::string_view bytes, const LineSink& onLine) {
    if (splitter.fileEnded) return;
    BlockPass<LineSink>(splitter, bytes, onLine).run();
}

void finishDisplayLines(LineSplitter& splitter, const DisplayLineSink& onLine) {
    if (splitter.crJustBefore) {
        splitter.crJustBefore = false;
        ++splitter.ends.loneCr;
    }
    if (splitter.lineStarted) {
        DisplayLine line;
        line.number = ++splitter.lineNumber;
        line.stored = splitter.line;
        line.start = splitter.lineStart;
        line.end = splitter.consumed;
        if (splitter.traceOffsets && splitter.lostNul) line.offsets = &splitter.offsets;
        line.lineFeedsBefore = splitter.lineFeeds - splitter.lineFeedsInLine;
        onLine(line);
    }
    splitter.lineFeedsInLine = 0;
    splitter.line.clear();
    splitter.offsets.clear();
    splitter.lineStarted = false;
    splitter.copied = false;
    splitter.lostNul = false;
    splitter.fileEnded = true;
}

void finishDisplayLines(LineSplitter& splitter, const LineSink& onLine) {
    finishDisplayLines(splitter, DisplayLineSink([&onLine](const DisplayLine& line) { onLine(line.stored); }));
}

std::vector<std::string> splitDisplayLines(std::string_view bytes) {
    std::vector<std::string> lines;
    DisplayLineSink collect = [&lines](const DisplayLine& line) { lines.emplace_back(line.stored); };
    LineSplitter splitter;
    splitDisplayBytes(splitter, bytes, collect);
    finishDisplayLines(splitter, collect);
    return lines;
}
