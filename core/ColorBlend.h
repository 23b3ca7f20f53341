#pragma once
// Colour arithmetic on 0xRRGGBBAA values, per red, green and blue channel; every result is opaque.

// Red, green and blue scaled by factor.
unsigned getColorAlpha(unsigned color, float factor);
// a weighted by factor over b weighted by 1 - factor.
unsigned BlendAlpha(unsigned a, unsigned b, float factor);
// Channel sums saturated at 255; factor has no effect.
unsigned BlendAdd(unsigned a, unsigned b, float factor);
// Channel products divided by 255.
unsigned BlendMul(unsigned a, unsigned b);
