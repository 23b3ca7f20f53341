#pragma once
// Colour arithmetic on 0xRRGGBBAA values, per red, green and blue channel; every result is opaque.

namespace brixo {

// Red, green and blue scaled by factor.
unsigned getColorAlpha(unsigned color, float factor);
// a weighted by factor over b weighted by 1 - factor.
unsigned BlendAlpha(unsigned a, unsigned b, float factor);
// Channel sums saturated at 255; factor has no effect.
unsigned BlendAdd(unsigned a, unsigned b, float factor);
// Channel products divided by 255.
unsigned BlendMul(unsigned a, unsigned b);

// BlendAlpha for one fixed factor, from tables of the per-channel terms: the same results,
// computed the same way, without the multiplications per pixel.
class AlphaBlend {
public:
    explicit AlphaBlend(float factor);
    unsigned operator()(unsigned a, unsigned b) const
    {
        return (channel(a, b, 24) << 24) | (channel(a, b, 16) << 16) | (channel(a, b, 8) << 8) | 0xFFu;
    }

private:
    unsigned channel(unsigned a, unsigned b, int shift) const
    {
        return static_cast<unsigned>(weighted[(a >> shift) & 0xFFu] + rest[(b >> shift) & 0xFFu]) & 0xFFu;
    }
    double weighted[256]; // channel of a times the factor, truncated
    double rest[256];     // channel of b times 1 - factor
};

} // namespace brixo
