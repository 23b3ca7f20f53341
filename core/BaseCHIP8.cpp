// Machine types and screen geometry.
#include "core/Chip8.h"

void BaseCHIP8::setType(Chip8Types t)
{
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
