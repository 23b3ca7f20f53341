// Theme colours and the picture in them.
#include "display/ColorTheme.h"

#include <cstring>
#include <utility>

ThemeColors themeColors(ColorTheme theme, bool inverse)
{
    uint32_t lit;
    uint32_t unlit;
    // Plane 1 is the one a program draws on unless it selects another: the brighter of the two.
    uint32_t plane1;
    uint32_t plane2;
    switch (theme) {
    case ColorTheme::Inverse:
        lit = 0x00000000u;
        unlit = 0xFFFFFFFFu;
        plane1 = 0x2060C0FFu;
        plane2 = 0xC04040FFu;
        break;
    case ColorTheme::GameBoy:
        lit = 0x103F10FFu;
        unlit = 0x9CB916FFu;
        plane1 = 0x306230FFu;
        plane2 = 0x6B8A12FFu;
        break;
    case ColorTheme::C64:
        lit = 0x11BCFFFFu;
        unlit = 0x0019FFFFu;
        plane1 = 0xFFFFFFFFu;
        plane2 = 0xBFCE72FFu;
        break;
    case ColorTheme::Red:
        lit = 0xFF0000FFu;
        unlit = 0x000000FFu;
        plane1 = 0xB00000FFu;
        plane2 = 0x580000FFu;
        break;
    case ColorTheme::Green:
        lit = 0x00FF00FFu;
        unlit = 0x000000FFu;
        plane1 = 0x00B000FFu;
        plane2 = 0x005800FFu;
        break;
    case ColorTheme::Blue:
        lit = 0x0000FFFFu;
        unlit = 0x000000FFu;
        plane1 = 0x0000B0FFu;
        plane2 = 0x000058FFu;
        break;
    default:
        lit = 0xFFFFFFFFu;
        unlit = 0x000000FFu;
        plane1 = 0x55CCFFFFu;
        plane2 = 0xFF6655FFu;
        break;
    }
    if (inverse)
        std::swap(lit, unlit);
    return ThemeColors{{unlit, plane1, plane2, lit}};
}

namespace {

// A colour as the four bytes of a pixel, red first, read as one word.
uint32_t pixelWord(uint32_t color)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(color >> 24), static_cast<uint8_t>(color >> 16),
                              static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color)};
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

} // namespace

void pictureToRgba(const ScreenPicture& picture, const ThemeColors& colors, std::vector<uint8_t>& out)
{
    const size_t count = size_t(picture.width) * picture.height;
    out.resize(count * 4);
    if (picture.format == PictureFormat::Colors) {
        if (picture.data.size() >= count * 4)
            std::memcpy(out.data(), picture.data.data(), count * 4);
        else
            std::memset(out.data(), 0, count * 4);
        return;
    }
    uint32_t words[4];
    for (unsigned k = 0; k < 4; ++k)
        words[k] = pixelWord(picture.blank ? 0x000000FFu : colors.color[k]);
    // A lit CHIP-8 pixel is 1: it shows as "both planes".
    if (picture.format == PictureFormat::Pixels)
        words[1] = words[3];
    const uint8_t* at = picture.data.data();
    const size_t available = picture.data.size() < count ? picture.data.size() : count;
    uint8_t* to = out.data();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t word = words[i < available ? at[i] & 3u : 0];
        std::memcpy(to + 4 * i, &word, 4);
    }
}
