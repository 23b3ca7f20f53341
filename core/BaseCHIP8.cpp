// Machine types, screen geometry and theme colours.
#include "core/Chip8.h"

void BaseCHIP8::setType(Chip8Types t)
{
    bytesPerPixel = 4;
    type = t;
    switch (t) {
    case CHIP8:
        width = 64;
        height = 32;
        break;
    case HIRES_CHIP8:
        width = 64;
        height = 64;
        break;
    case CHIP8_64X48:
        width = 64;
        height = 48;
        break;
    case SCHIP8:
    case XOCHIP:
        width = extendedMode ? 128 : 64;
        height = extendedMode ? 64 : 32;
        break;
    case MCHIP8:
        width = 256;
        height = 192;
        break;
    default: // unknown types keep the previous size
        break;
    }
}

const char* BaseCHIP8::getTypeStr() const
{
    switch (type) {
    case CHIP8:
        return "Chip-8";
    case HIRES_CHIP8:
        return "HiRes Chip-8";
    case SCHIP8:
        return "SChip-8";
    case MCHIP8:
        return "MChip-8";
    case XOCHIP:
        return "XO-Chip";
    default:
        return "Not supported yet";
    }
}

unsigned BaseCHIP8::getFrequencyMultiplicator() const
{
    switch (type) {
    case SCHIP8:
        return 80;
    case MCHIP8:
    case XOCHIP:
        return 640;
    default:
        return 40;
    }
}

TCOLOR BaseCHIP8::getColor(Chip8ColorTheme theme) const
{
    TCOLOR c;
    switch (theme) {
    case CT_INVERSE:
        c = {0x00000000u, 0xFFFFFFFFu};
        break;
    case CT_GAMEBOY:
        c = {0x103F10FFu, 0x9CB916FFu};
        break;
    case CT_C64:
        c = {0x11BCFFFFu, 0x0019FFFFu};
        break;
    case CT_RED:
        c = {0xFF0000FFu, 0x000000FFu};
        break;
    case CT_GREEN:
        c = {0x00FF00FFu, 0x000000FFu};
        break;
    case CT_BLUE:
        c = {0x0000FFFFu, 0x000000FFu};
        break;
    default:
        c = {0xFFFFFFFFu, 0x000000FFu};
        break;
    }
    if (inverseColor) {
        uint32_t fg = c.foreground;
        c.foreground = c.background;
        c.background = fg;
    }
    return c;
}

PlaneColors BaseCHIP8::getPlaneColors(Chip8ColorTheme theme) const
{
    // Plane 1 is the one a program draws on unless it selects another: the brighter of the two.
    uint32_t plane1;
    uint32_t plane2;
    switch (theme) {
    case CT_INVERSE:
        plane1 = 0x2060C0FFu;
        plane2 = 0xC04040FFu;
        break;
    case CT_GAMEBOY:
        plane1 = 0x306230FFu;
        plane2 = 0x6B8A12FFu;
        break;
    case CT_C64:
        plane1 = 0xFFFFFFFFu;
        plane2 = 0xBFCE72FFu;
        break;
    case CT_RED:
        plane1 = 0xB00000FFu;
        plane2 = 0x580000FFu;
        break;
    case CT_GREEN:
        plane1 = 0x00B000FFu;
        plane2 = 0x005800FFu;
        break;
    case CT_BLUE:
        plane1 = 0x0000B0FFu;
        plane2 = 0x000058FFu;
        break;
    default:
        plane1 = 0x55CCFFFFu;
        plane2 = 0xFF6655FFu;
        break;
    }
    const TCOLOR pair = getColor(theme);
    return PlaneColors{{pair.background, plane1, plane2, pair.foreground}};
}
