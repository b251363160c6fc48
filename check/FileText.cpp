// Splitting a file into the viewer's lines, with offsets kept.
#include "check/FileText.h"

#include <algorithm>
#include <cstring>

#include "check/ByteSearch.h"

namespace check {

namespace {
// Cuts a file into the lines the viewer sees and keeps the way back to file positions. The
// constructor finds the end of the text and indexes the line feeds, which the offset lookup
// searches. The splitter walks the text once, handing each line to a visitor. There a CR ends a
// line but a lone LF stays inside it, so viewer line numbers and reported ones can differ.
constexpr char nul = 0;
constexpr char lineFeed = 10;
constexpr char carriageReturn = 13;
constexpr char ctrlZ = 26;
}  // namespace

FileText::FileText(std::string_view bytes) : bytes_(bytes) {
    const void* z = bytes.empty() ? nullptr : std::memchr(bytes.data(), ctrlZ, bytes.size());
    textEnd_ = z ? static_cast<std::size_t>(static_cast<const char*>(z) - bytes.data()) : bytes.size();
    // Feeds beyond the Ctrl-Z are indexed too, so offsets after the text still get a line and
    // column.
    for (std::size_t at = 0; at < bytes.size();) {
        const void* lf = std::memchr(bytes.data() + at, lineFeed, bytes.size() - at);
        if (!lf) break;
        std::size_t found = static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data());
        lineFeeds_.push_back(found);
        at = found + 1;
    }
}

Position FileText::positionOf(std::size_t offset) const {
    auto before = std::lower_bound(lineFeeds_.begin(), lineFeeds_.end(), offset);
    std::size_t line = static_cast<std::size_t>(before - lineFeeds_.begin());
    std::size_t lineStart = line == 0 ? 0 : lineFeeds_[line - 1] + 1;
    return Position{static_cast<int>(line + 1), static_cast<int>(offset - lineStart + 1)};
}

LineEnds forEachViewerLine(const FileText& file, const LineVisitor& onLine) {
    std::string_view text = file.bytes().substr(0, file.textEnd());
    LineEnds ends;
    std::string withoutNul;
    std::vector<std::uint32_t> offsets;
    bool sawNul = false;
    bool lineStarted = false;
    bool afterLineEndCr = false;
    bool afterLoneLf = false;
    std::size_t start = 0;
    int number = 0;

    auto emit = [&](std::size_t end) {
        ViewerLine line;
        line.number = ++number;
        line.start = start;
        line.end = end;
        if (sawNul) {
            line.stored = withoutNul;
            line.offsets = &offsets;
        } else {
            line.stored = text.substr(start, end - start);
        }
        // The buffers are cleared right after this call, so a visitor must not hold on to the
        // offsets pointer.
        onLine(line);
        withoutNul.clear();
        offsets.clear();
        sawNul = false;
        lineStarted = false;
    };
    // The kept bytes so far, copied once the line turns out to hold a NUL.
    auto keep = [&](std::size_t at) {
        lineStarted = true;
        if (!sawNul) return;
        withoutNul.push_back(text[at]);
        offsets.push_back(static_cast<std::uint32_t>(at));
    };
    // Until its first NUL a line is just a range of the text; the bytes passed so far are caught
    // up here.
    auto startCopy = [&](std::size_t nulAt) {
        for (std::size_t k = start; k < nulAt; ++k) {
            if (text[k] == nul) continue;
            withoutNul.push_back(text[k]);
            offsets.push_back(static_cast<std::uint32_t>(k));
        }
        sawNul = true;
    };

    // Only NUL, CR and LF need a look of their own; runs of other bytes are
    // kept as they are.
    static constexpr char special[] = {nul, carriageReturn, lineFeed};
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != nul && text[at] != carriageReturn && text[at] != lineFeed) {
            std::size_t run = findAny(text, at, special);
            if (sawNul) {
                for (std::size_t k = at; k < run; ++k) keep(k);
            } else {
                lineStarted = true;
            }
            afterLineEndCr = false;
            afterLoneLf = false;
            // The loop's own step then lands on the special byte, or on the end.
            at = run - 1;
            continue;
        }
        char byte = text[at];
        switch (byte) {
            case nul:
                if (!sawNul) startCopy(at);
                continue;
            case carriageReturn:
                // Right after a lone LF the CR is kept as data: "a", LF, CR, "b" is one line.
                if (afterLoneLf) {
                    keep(at);
                    afterLoneLf = false;
                    continue;
                }
                emit(at);
                afterLineEndCr = true;
                if (at + 1 < text.size() && text[at + 1] == lineFeed) {
                    ++ends.crLf;
                } else {
                    ++ends.loneCr;
                }
                start = at + 1;
                continue;
            case lineFeed:
                // The CR has already sent the line out, so its LF only moves the start of the next
                // one.
                if (afterLineEndCr) {
                    afterLineEndCr = false;
                    start = at + 1;
                    continue;
                }
                if (ends.firstLoneLf == std::string_view::npos) ends.firstLoneLf = at;
                ++ends.loneLf;
                keep(at);
                afterLoneLf = true;
                continue;
            default:
                keep(at);
                afterLineEndCr = false;
                afterLoneLf = false;
        }
    }
    // Text ending in CR LF gives no extra empty line, while a last line without an ending is still
    // handed out.
    if (lineStarted) emit(text.size());
    return ends;
}

}  // namespace check
