#pragma once
// XO-Chip's sound: a pattern of 128 one-bit samples that loops while the sound timer runs, at a
// rate its pitch gives.
#include <cmath>
#include <cstdint>

namespace brixo {

// Bits per second of the pattern at a pitch (FX3A): 4000 at pitch 64, doubling every 48 steps.
inline double patternBitRate(uint8_t pitch)
{
    return 4000.0 * std::pow(2.0, (static_cast<int>(pitch) - 64) / 48.0);
}

} // namespace brixo
