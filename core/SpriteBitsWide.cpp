// Byte-wide sprites on screens 64 pixels wide with 256-bit vectors, four rows to a vector, for
// processors that have them; the caller falls back to the plain loops elsewhere.
#include "core/SpriteBitsWide.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace brixo {

namespace spritebits {
namespace {

// Four sprite rows (the low four bytes of `rows`) XORed into the one-word rows at `row`; the lit
// bits turned off are added to `hit`.
template <bool Wrapped>
__attribute__((target("avx2"), always_inline)) inline void xorFour(uint64_t* row, __m128i rows, __m128i right,
                                                                  __m128i left, __m256i& hit)
{
    const __m256i sprite = _mm256_slli_epi64(_mm256_cvtepu8_epi64(rows), 56); // each row in its top byte
    __m256i placed = _mm256_srl_epi64(sprite, right);
    if (Wrapped)
        placed = _mm256_or_si256(placed, _mm256_sll_epi64(sprite, left));
    __m256i* const p = reinterpret_cast<__m256i*>(row);
    const __m256i old = _mm256_loadu_si256(p);
    hit = _mm256_or_si256(hit, _mm256_and_si256(old, placed));
    _mm256_storeu_si256(p, _mm256_xor_si256(old, placed));
}

// `count` (up to 16) sprite rows from `data` (16 bytes readable) XORed into the one-word rows from
// `row` on (16 writable), four rows to a vector: the rows past `count` in the last vector are
// written back unchanged. The lit bits turned off are added to `hit`.
template <bool Wrapped>
__attribute__((target("avx2"), always_inline)) inline void xorRuns(uint64_t* row, const uint8_t* data, unsigned count,
                                                                  unsigned x0, __m256i& hit)
{
    alignas(16) static constexpr uint8_t firstBytes[32] = {
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(firstBytes + 16 - count));
    const __m128i bytes = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data)), keep);
    const __m128i right = _mm_cvtsi32_si128(int(x0));
    const __m128i left = _mm_cvtsi32_si128(int(64 - x0)); // 64 empties the lane: nothing wraps at x0 = 0
    xorFour<Wrapped>(row, bytes, right, left, hit);
    if (count > 4)
        xorFour<Wrapped>(row + 4, _mm_srli_si128(bytes, 4), right, left, hit);
    if (count > 8)
        xorFour<Wrapped>(row + 8, _mm_srli_si128(bytes, 8), right, left, hit);
    if (count > 12)
        xorFour<Wrapped>(row + 12, _mm_srli_si128(bytes, 12), right, left, hit);
}

template <bool Wrapped>
__attribute__((target("avx2"))) bool xorNarrow(uint64_t* bits, const uint8_t* data, unsigned rows, unsigned x0,
                                               unsigned char y, unsigned h)
{
    const unsigned py = y & (h - 1u);
    const unsigned first = rows < h - py ? rows : h - py;
    __m256i hit = _mm256_setzero_si256();
    xorRuns<Wrapped>(bits + py, data, first, x0, hit);
    if (Wrapped && first < rows)
        xorRuns<Wrapped>(bits, data + first, rows - first, x0, hit);
    return !_mm256_testz_si256(hit, hit);
}

} // namespace

NarrowRows vectorNarrowRows(bool wrapped)
{
    static const bool available = [] {
        __builtin_cpu_init(); // also when first asked before main()
        return __builtin_cpu_supports("avx2") != 0;
    }();
    if (!available)
        return nullptr;
    return wrapped ? xorNarrow<true> : xorNarrow<false>;
}

} // namespace spritebits

} // namespace brixo

#else

namespace brixo {

namespace spritebits {

NarrowRows vectorNarrowRows(bool) { return nullptr; }

} // namespace spritebits

} // namespace brixo

#endif
