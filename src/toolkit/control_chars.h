#pragma once
// The search the table readers make on every character of a file: where the
// TABs and line ends lie. Both are control characters at or below CR, which
// text almost never holds otherwise, so one search finds them all and the
// reader looks at what it found.

#include <QtGlobal>

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace toolkit {

namespace detail {

#if defined(__SSE2__)
// One bit per character of the sixteen at `d`: set where it is at or below CR.
inline unsigned controlMask(const char16_t *d)
{
    const __m128i cr = _mm_set1_epi16(short(u'\r'));
    const __m128i zero = _mm_setzero_si128();
    // Saturated subtraction leaves 0 exactly where a character is <= CR.
    const __m128i low = _mm_cmpeq_epi16(
        _mm_subs_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(d)), cr), zero);
    const __m128i high = _mm_cmpeq_epi16(
        _mm_subs_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(d + 8)), cr), zero);
    return unsigned(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}
inline unsigned controlMask(const char *d)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d));
    return unsigned(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(v, _mm_set1_epi8(char('\r'))), _mm_setzero_si128())));
}
#endif

inline bool isControl(char16_t c) { return c <= u'\r'; }
inline bool isControl(char c) { return static_cast<unsigned char>(c) <= '\r'; }

} // namespace detail

/// Calls `found(at)` for each place from `i` on (up to `n`) where `d` holds a
/// character at or below '\r' (TAB, LF, CR and the control characters below
/// them), in order, until it returns true; returns that place, or `n` when
/// none stopped the walk. Sixteen characters are looked at a time where the
/// processor can, so that a walk over a file costs about what reading its
/// memory costs.
template <typename Char, typename Found>
qsizetype forEachControlChar(const Char *d, qsizetype i, qsizetype n, Found &&found)
{
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        for (unsigned mask = detail::controlMask(d + i); mask != 0; mask &= mask - 1) {
            const qsizetype at = i + qsizetype(std::countr_zero(mask));
            if (found(at))
                return at;
        }
    }
#endif
    for (; i < n; ++i) {
        if (detail::isControl(d[i]) && found(i))
            return i;
    }
    return n;
}

} // namespace toolkit
