#pragma once
// Pixels of MegaChip's pictures: four bytes R, G, B, A in memory order, read and written as
// 0xRRGGBBAA colours.
#include <cstdint>
#include <cstring>

namespace brixo {

inline uint32_t loadPixel(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

inline void storePixel(uint8_t* p, uint32_t color)
{
    p[0] = static_cast<uint8_t>(color >> 24);
    p[1] = static_cast<uint8_t>(color >> 16);
    p[2] = static_cast<uint8_t>(color >> 8);
    p[3] = static_cast<uint8_t>(color);
}

// The first pixel, then ever larger copies of what is filled already.
inline void fillPixels(uint8_t* buffer, uint32_t bytes, uint32_t color)
{
    bytes &= ~3u;
    if (bytes == 0)
        return;
    storePixel(buffer, color);
    for (uint32_t filled = 4; filled < bytes;) {
        const uint32_t n = filled < bytes - filled ? filled : bytes - filled;
        std::memcpy(buffer + filled, buffer, n);
        filled += n;
    }
}

// A colour as the four bytes of a pixel read as one word.
inline uint32_t pixelWord(uint32_t color)
{
    uint8_t pattern[4];
    storePixel(pattern, color);
    uint32_t word;
    std::memcpy(&word, pattern, 4);
    return word;
}

inline bool isBlack(uint32_t color) { return (color & 0xFFFFFF00u) == 0; }

} // namespace brixo
