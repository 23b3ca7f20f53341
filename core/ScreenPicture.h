#pragma once
// The picture a machine presents, as the machine holds it: which pixels are lit, or on which
// planes, and for MegaChip the colours the program drew. What colours lit and unlit pixels show
// in is the display's choice (display/ColorTheme.h).
#include <cstdint>
#include <vector>

namespace brixo {

enum class PictureFormat : uint8_t {
    Pixels, // one byte per pixel: 1 lit, 0 unlit (CHIP-8, HiRes, SCHIP)
    Planes, // one byte per pixel: its plane bits, bit 0 plane 1, bit 1 plane 2 (XO-Chip)
    Colors, // four bytes per pixel, R, G, B, A: the program's own colours (MegaChip)
};

struct ScreenPicture {
    PictureFormat format = PictureFormat::Pixels;
    uint16_t width = 0;
    uint16_t height = 0;
    // Nothing presented since the screen was made: the picture shows opaque black, whatever
    // the pixels and the theme (data holds the pixels that the next present shows).
    bool blank = false;
    std::vector<uint8_t> data; // rows top to bottom, width x height pixels

    static unsigned bytesPerPixel(PictureFormat f) { return f == PictureFormat::Colors ? 4u : 1u; }
    bool operator==(const ScreenPicture& o) const
    {
        return format == o.format && width == o.width && height == o.height && blank == o.blank && data == o.data;
    }
    bool operator!=(const ScreenPicture& o) const { return !(*this == o); }
};

} // namespace brixo
