// Finding the next of a few byte values in a run of bytes, sixteen bytes at
// a time where the processor allows: the check's passes over whole files
// spend most of their time between the bytes they look for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace check {

// The position of the first byte at or after `from` in `text` that is one
// of the `needles` (one to six of them), or text.size().
template <std::size_t N>
std::size_t findAny(std::string_view text, std::size_t from, const char (&needles)[N]) {
    static_assert(N >= 1 && N <= 6);
    std::size_t end = text.size();
#ifdef __SSE2__
    __m128i wanted[N];
    for (std::size_t n = 0; n < N; ++n) wanted[n] = _mm_set1_epi8(needles[n]);
    // Thirty-two bytes a test while nothing is found: most files hold none.
    for (; from + 32 <= end; from += 32) {
        __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from + 16));
        __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(first, wanted[0]), _mm_cmpeq_epi8(second, wanted[0]));
        for (std::size_t n = 1; n < N; ++n)
            hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(first, wanted[n]), _mm_cmpeq_epi8(second, wanted[n])));
        if (_mm_movemask_epi8(hit) != 0) break;
    }
    for (; from + 16 <= end; from += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        __m128i hit = _mm_cmpeq_epi8(bytes, wanted[0]);
        for (std::size_t n = 1; n < N; ++n) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(bytes, wanted[n]));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask != 0) return from + static_cast<std::size_t>(__builtin_ctz(mask));
    }
    if (from < end && end >= 16) {
        // The rest, shorter than sixteen bytes, as the text's last sixteen
        // with those before `from` shifted out.
        std::size_t start = end - 16;
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + start));
        __m128i hit = _mm_cmpeq_epi8(bytes, wanted[0]);
        for (std::size_t n = 1; n < N; ++n) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(bytes, wanted[n]));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit)) >> (from - start);
        return mask != 0 ? from + static_cast<std::size_t>(__builtin_ctz(mask)) : end;
    }
#endif
    for (; from < end; ++from)
        for (std::size_t n = 0; n < N; ++n)
            if (text[from] == needles[n]) return from;
    return end;
}

// The position of the first byte at or after `from` above 0x7F, or text.size().
inline std::size_t findHighByte(std::string_view text, std::size_t from) {
#ifdef __SSE2__
    for (; from + 16 <= text.size(); from += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
        if (auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes)); high != 0)
            return from + static_cast<std::size_t>(__builtin_ctz(high));
    }
#endif
    for (; from < text.size(); ++from)
        if (static_cast<unsigned char>(text[from]) > 0x7F) return from;
    return text.size();
}

// The offsets of every `byte` in `text`, in order, written to the start
// of `room` (made as long as the text if it is shorter); gives their count.
inline std::size_t offsetsOf(std::string_view text, char byte, std::vector<std::uint32_t>& room) {
    if (room.size() < text.size()) room.resize(text.size());
    std::uint32_t* out = room.data();
    std::size_t count = 0;
    std::size_t at = 0;
#ifdef __SSE2__
    __m128i wanted = _mm_set1_epi8(byte);
    for (; at + 16 <= text.size(); at += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        for (auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))); hits != 0;
             hits &= hits - 1)
            out[count++] = static_cast<std::uint32_t>(at + static_cast<std::size_t>(__builtin_ctz(hits)));
    }
    if (at < text.size() && text.size() >= 16) {
        // The rest as the text's last sixteen bytes, those already looked at shifted out.
        std::size_t start = text.size() - 16;
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + start));
        auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))) >> (at - start);
        for (; hits != 0; hits &= hits - 1)
            out[count++] = static_cast<std::uint32_t>(at + static_cast<std::size_t>(__builtin_ctz(hits)));
        return count;
    }
#endif
    for (; at < text.size(); ++at)
        if (text[at] == byte) out[count++] = static_cast<std::uint32_t>(at);
    return count;
}

// How many bytes of `text` are `byte`.
inline std::size_t countOf(std::string_view text, char byte) {
    std::size_t count = 0;
    std::size_t at = 0;
#ifdef __SSE2__
    // Sixteen byte counters, each taking at most 255 hits before they are
    // summed.
    __m128i wanted = _mm_set1_epi8(byte);
    while (at + 16 <= text.size()) {
        __m128i counters = _mm_setzero_si128();
        for (int round = 0; round < 255 && at + 16 <= text.size(); ++round, at += 16) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(bytes, wanted));
        }
        __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
#endif
    for (; at < text.size(); ++at) count += text[at] == byte;
    return count;
}

}  // namespace check
