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
