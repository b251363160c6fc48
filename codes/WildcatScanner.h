// The scanner of the viewer's own @-codes: the bytes of one display-file line
// (offsets from 0) turned into tokens. At each "@" the kinds are tried in
// order: a control code, a variable code (only with substitution on), the
// four-character colour code @BF@ (upper-case hex digits), else a literal
// "@". Each "@" is looked at once, so a line scans in time linear in its
// length; nothing is allocated and nothing is kept beyond the position.
#pragma once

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

class WildcatScanner final : public LineScanner {
public:
    explicit WildcatScanner(bool substitution = true) : substitution_(substitution) {}
    void reset(std::string_view line) override {
        line_ = line;
        at_ = 0;
    }
    bool next(Token& token) override {
        if (at_ >= line_.size()) return false;
        if (line_[at_] == '@') {
            // The four-character shape @BF@, the commonest code, is read here;
            // everything else is looked up in the tables.
            if (at_ + 3 < line_.size() && line_[at_ + 3] == '@' && line_[at_ + 1] != '@' && line_[at_ + 2] != '@' &&
                !(substitution_ && line_[at_ + 1] == 'I' && line_[at_ + 2] == 'D')) {
                token = colourAt(at_, line_[at_ + 1], line_[at_ + 2]);
            } else {
                token = codeAt(at_);
            }
        } else {
            std::size_t next = nextAt(line_, at_);
            token = Token{};
            token.offset = static_cast<std::uint32_t>(at_);
            token.length = static_cast<std::uint32_t>((next == std::string_view::npos ? line_.size() : next) - at_);
        }
        at_ += token.length;
        return true;
    }

    // The position of the first "@" at or after `from`, or npos. Runs of
    // text between codes are short, so a few bytes are looked at before
    // handing the rest to memchr.
    static std::size_t nextAt(std::string_view line, std::size_t from) {
        std::size_t end = line.size();
#ifdef __SSE2__
        // Sixteen bytes compared at once, without a branch a byte.
        if (from + 16 <= end) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + from));
            auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('@'))));
            if (hits != 0) return from + static_cast<std::size_t>(__builtin_ctz(hits));
            from += 16;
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
        int background = hexDigitValue(b);
        int foreground = hexDigitValue(f);
        if (background < 0 || foreground < 0) {
            t.kind = TokenKind::literal;
        } else {
            t.kind = TokenKind::colour;
            t.colour = ColourChange{ColourChange::Op::attribute, static_cast<std::uint8_t>(background * 16 + foreground)};
        }
        return t;
    }
    std::string_view line_;
    std::size_t at_ = 0;
    bool substitution_;
};

// The row of the variable table whose code begins `text` (which begins with
// "@"), or -1. `closing` is the position in `text` of the next "@" after the
// first, or npos.
int matchVariable(std::string_view text, std::size_t closing);
// The control code whose text begins `text`, or nullptr; `closing` as above.
const ControlRow* matchControl(std::string_view text, std::size_t closing);


}  // namespace codes
