// Colour arithmetic used by MegaChip sprites and the screen alpha.
#include "core/ColorBlend.h"

namespace brixo {

namespace {

// The shift picks the channel: 24 for red, 16 for green, 8 for blue.
inline unsigned channel(unsigned color, int shift) { return (color >> shift) & 0xFFu; }

inline unsigned opaque(unsigned r, unsigned g, unsigned b)
{
    // The masks keep a value above 255 from spilling into the next channel.
    return ((r & 0xFFu) << 24) | ((g & 0xFFu) << 16) | ((b & 0xFFu) << 8) | 0xFFu;
}

} // namespace

unsigned getColorAlpha(unsigned color, float factor)
{
    const double f = factor;
    unsigned c[3];
    // The product is truncated, not rounded: 255 at factor 0.5 is 127.5 and becomes 127.
    for (int i = 0; i < 3; ++i)
        c[i] = static_cast<unsigned>(channel(color, 24 - 8 * i) * f);
    return opaque(c[0], c[1], c[2]);
}

unsigned BlendAlpha(unsigned a, unsigned b, float factor)
{
    const double f = factor;
    unsigned c[3];
    for (int i = 0; i < 3; ++i) {
        const int shift = 24 - 8 * i;
        // The weighted part of a is cut to a whole number before b's part is added, then the sum
        // is cut again. With a and b both 255 and factor 0.5, that is 127 + 127.5 = 254.5, so 254.
        const double weighted = static_cast<double>(static_cast<unsigned>(channel(a, shift) * f));
        c[i] = static_cast<unsigned>(weighted + (1.0 - f) * channel(b, shift));
    }
    return opaque(c[0], c[1], c[2]);
}

AlphaBlend::AlphaBlend(float factor)
{
    const double f = factor;
    for (unsigned c = 0; c < 256; ++c) {
        // This must truncate exactly where BlendAlpha does, or the two would give different
        // pixels.
        weighted[c] = static_cast<double>(static_cast<unsigned>(c * f));
        rest[c] = (1.0 - f) * c;
    }
}

unsigned BlendAdd(unsigned a, unsigned b, float)
{
    unsigned c[3];
    for (int i = 0; i < 3; ++i) {
        const int shift = 24 - 8 * i;
        const unsigned sum = channel(a, shift) + channel(b, shift);
        c[i] = sum > 255u ? 255u : sum;
    }
    return opaque(c[0], c[1], c[2]);
}

unsigned BlendMul(unsigned a, unsigned b)
{
    unsigned c[3];
    for (int i = 0; i < 3; ++i) {
        const int shift = 24 - 8 * i;
        // Dividing by 255 keeps 255 neutral: 255 * 128 / 255 is 128.
        c[i] = channel(a, shift) * channel(b, shift) / 255u;
    }
    return opaque(c[0], c[1], c[2]);
}

} // namespace brixo
