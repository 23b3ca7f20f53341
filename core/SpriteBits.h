#pragma once
// CHIP-8 and SCHIP sprites XORed into rows of pixel bits: a row is one 64-bit word on a screen 64
// pixels wide and two on one 128 wide, column 0 in the top bit of the first; the rows follow one
// another.
#include <cstdint>

namespace brixo {

namespace spritebits {

// How rows past the bottom edge are drawn: cut off, or at the top again (by masking the row when
// the height divides 256, else one row at a time).
enum class Rows { Clipped, WrappedByMask, Wrapped };

// A sprite row (one byte, or two for 16 columns) in the order of the pixel bits: column 0 in bit 63.
inline uint64_t spriteBits(unsigned first, unsigned second) { return (uint64_t(first) << 56) | (uint64_t(second) << 48); }

// XORs `count` (up to 16) rows of a sprite (one or two bytes a row, bit 7 leftmost) into
// consecutive rows of pixel bits of a screen 64 (one word) or 128 (two words) wide, from `row` on,
// starting at column x0; returns the lit bits it turned off.
template <bool Wide, bool Wrapped, unsigned Groups>
inline __attribute__((always_inline)) uint64_t xorRowRun(uint64_t* row, const uint8_t* data, unsigned count, unsigned x0)
{
    uint64_t hit = 0;
    if (!Wide) {
        // The sprite row as a number of 8 or 16 bits, moved to column x0 by one rotation (wrapped)
        // or two shifts (clipped). Sprites have at most 16 rows: the loop is unrolled, entered
        // at the row count.
        constexpr unsigned top = 64 - 8 * Groups;
        const unsigned turn = (top - x0) & 63;
        const auto xorRow = [&](unsigned r) {
            const uint8_t* const d = data + r * Groups;
            const uint64_t bits = Groups > 1 ? (uint64_t(d[0]) << 8) | d[1] : d[0];
            const uint64_t placed = Wrapped ? (bits << turn) | (bits >> ((64 - turn) & 63)) : (bits << top) >> x0;
            const uint64_t old = row[r];
            hit |= old & placed;
            row[r] = old ^ placed;
        };
        switch (count) {
        // clang-format off
        case 16: xorRow(15); [[fallthrough]];
        case 15: xorRow(14); [[fallthrough]];
        case 14: xorRow(13); [[fallthrough]];
        case 13: xorRow(12); [[fallthrough]];
        case 12: xorRow(11); [[fallthrough]];
        case 11: xorRow(10); [[fallthrough]];
        case 10: xorRow(9); [[fallthrough]];
        case 9: xorRow(8); [[fallthrough]];
        case 8: xorRow(7); [[fallthrough]];
        case 7: xorRow(6); [[fallthrough]];
        case 6: xorRow(5); [[fallthrough]];
        case 5: xorRow(4); [[fallthrough]];
        case 4: xorRow(3); [[fallthrough]];
        case 3: xorRow(2); [[fallthrough]];
        case 2: xorRow(1); [[fallthrough]];
        case 1: xorRow(0); [[fallthrough]];
        default: break;
        // clang-format on
        }
        return hit;
    }
#pragma GCC unroll 4
    for (const uint8_t* end = data + count * Groups; data != end; data += Groups, row += 2) {
        using Bits128 = unsigned __int128; // the row as one number, column 0 in its top bit
        const Bits128 sprite = Bits128(spriteBits(data[0], Groups > 1 ? data[1] : 0)) << 64;
        Bits128 placed = sprite >> x0;
        if (Wrapped && x0)
            placed |= sprite << (128 - x0);
        const uint64_t left = static_cast<uint64_t>(placed >> 64);
        const uint64_t right = static_cast<uint64_t>(placed);
        hit |= (row[0] & left) | (row[1] & right);
        row[0] ^= left;
        row[1] ^= right;
    }
    return hit;
}

// XORs a sprite of `rows` rows at (x0, y) into the pixel bits of a screen h rows high and tells
// whether a lit pixel went out. A clipped sprite ends at the bottom and right edges; a wrapped one
// goes on at the other side, and at row 0 again where y + r passes 255 (the same row as the mask
// gives when the height divides 256).
template <bool Wide, Rows Mode, unsigned Groups>
inline __attribute__((always_inline)) bool xorSprite(uint64_t* bits, const uint8_t* data, unsigned rows,
                                                      unsigned x0, unsigned char y, unsigned h)
{
    constexpr bool wrapped = Mode != Rows::Clipped;
    constexpr unsigned words = Wide ? 2 : 1; // per row
    if (Mode != Rows::Wrapped) {
        // The rows down to the bottom edge, then (wrapped) the rest from the top.
        const unsigned py = (h & (h - 1u)) == 0 ? y & (h - 1u) : y % h;
        const unsigned first = rows < h - py ? rows : h - py;
        uint64_t hit = xorRowRun<Wide, wrapped, Groups>(bits + py * words, data, first, x0);
        if (wrapped && first < rows)
            hit |= xorRowRun<Wide, wrapped, Groups>(bits, data + first * Groups, rows - first, x0);
        return hit != 0;
    }
    uint64_t hit = 0;
    unsigned py = y % h;
    unsigned char sy = y;
    for (unsigned r = 0; r < rows; ++r, ++sy, ++py, data += Groups) {
        if (sy == 0 || py == h)
            py = 0;
        hit |= xorRowRun<Wide, true, Groups>(bits + py * words, data, 1, x0);
    }
    return hit != 0;
}

} // namespace spritebits

} // namespace brixo
