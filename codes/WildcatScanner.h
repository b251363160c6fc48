// The scanner of the viewer's own @-codes: the bytes of one display-file line
// (offsets from 0) turned into tokens. At each "@" the kinds are tried in
// order: a control code, a variable code (only with substitution on), the
// four-character colour code @BF@ (upper-case hex digits), else a literal
// "@". Each "@" is looked at once, so a line scans in time linear in its
// length; nothing is allocated and nothing is kept beyond the position.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "codes/ControlCodes.h"
#include "codes/Token.h"

namespace codes {

// The value of an upper-case hex digit, or -1.
constexpr int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// hexDigitValue as a table of every byte, 0xFF for a byte that is no digit:
// one load a digit on the colour code's path.
struct HexDigitTable {
    std::uint8_t value[256];
    constexpr HexDigitTable() : value{} {
        for (int c = 0; c < 256; ++c) {
            int v = hexDigitValue(static_cast<char>(c));
            value[c] = static_cast<std::uint8_t>(v < 0 ? 0xFF : v);
        }
    }
};
inline constexpr HexDigitTable hexDigits{};

class WildcatScanner final : public LineScanner {
public:
    explicit WildcatScanner(bool substitution = true) : substitution_(substitution) {}
    bool next(Token& token) override {
        // Locals, so that writing the token does not make the compiler read
        // the position back from memory.
        const std::size_t at = at_;
        const std::size_t size = line_.size();
        if (at >= size) return false;
        const char* bytes = line_.data();
        if (bytes[at] == '@') {
            // The four-character shape @BF@, the commonest code, is read here;
            // everything else is looked up in the tables.
            // The shape's tests are combined into one branch: which kind of
            // code comes next is as good as random.
            bool shape = at + 3 < size;
            if (shape) {
                char b = bytes[at + 1];
                char f = bytes[at + 2];
                shape = (bytes[at + 3] == '@') & (b != '@') & (f != '@') & !(substitution_ & (b == 'I') & (f == 'D'));
            }
            if (shape) {
                token = colourAt(at, bytes[at + 1], bytes[at + 2]);
            } else {
                token = codeAt(at);
            }
        } else {
            std::size_t next = nextAt(line_, at);
            token = Token{};
            token.offset = static_cast<std::uint32_t>(at);
            token.length = static_cast<std::uint32_t>((next == std::string_view::npos ? size : next) - at);
        }
        at_ = at + token.length;
        return true;
    }

    // The position of the first "@" at or after `from`, or npos. Runs of
    // text between codes are short, so sixteen bytes are looked at before
    // handing the rest to memchr.
    static std::size_t nextAt(std::string_view line, std::size_t from) {
        std::size_t end = line.size();
#ifdef __SSE2__
        if (end >= 16) {
            // Near the line's end the sixteen bytes are its last ones, with
            // those before `from` shifted out: no branch on where the line ends.
            std::size_t start = std::min(from, end - 16);
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + start));
            auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('@'))));
            hits >>= from - start;
            if (hits != 0) return from + static_cast<std::size_t>(__builtin_ctz(hits));
            if (start + 16 >= end) return std::string_view::npos;
            from = start + 16;
        }
#endif
        std::size_t near = from + 16 < end ? from + 16 : end;
        for (std::size_t k = from; k < near; ++k)
            if (line[k] == '@') return k;
        if (near == end) return std::string_view::npos;
        const void* hit = std::memchr(line.data() + near, '@', end - near);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - line.data()) : std::string_view::npos;
    }

private:
    Token codeAt(std::size_t at) const;
    // The colour code @BF@ at `at`, or the literal of its four characters
    // when a digit is bad.
    static Token colourAt(std::size_t at, char b, char f) {
        Token t;
        t.offset = static_cast<std::uint32_t>(at);
        t.length = 4;
        unsigned background = hexDigits.value[static_cast<unsigned char>(b)];
        unsigned foreground = hexDigits.value[static_cast<unsigned char>(f)];
        if ((background | foreground) > 15) {
            t.kind = TokenKind::literal;
        } else {
            t.kind = TokenKind::colour;
            t.colour = ColourChange{ColourChange::Op::attribute, static_cast<std::uint8_t>(background * 16 + foreground)};
        }
        return t;
    }
    bool substitution_;
};

// The row of the variable table whose code begins `text` (which begins with
// "@"), or -1. `closing` is the position in `text` of the next "@" after the
// first, or npos.
int matchVariable(std::string_view text, std::size_t closing);
// The control code whose text begins `text`, or nullptr; `closing` as above.
const ControlRow* matchControl(std::string_view text, std::size_t closing);


}  // namespace codes
