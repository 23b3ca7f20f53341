// Machine types and screen geometry.
#include "core/Chip8.h"

namespace brixo {

// Changes only the type, width and height; the sprite size, blend mode and extendedMode keep their
// values.
void BaseCHIP8::setType(Chip8Types t)
{
    type = t;
    switch (t) {
    case Chip8Types::CHIP8:
        width = 64;
        height = 32;
        break;
    case Chip8Types::HIRES_CHIP8:
        width = 64;
        height = 64;
        break;
    case Chip8Types::CHIP8_64X48:
        width = 64;
        height = 48;
        break;
    case Chip8Types::SCHIP8:
    case Chip8Types::XOCHIP:
        // Both types follow extendedMode, 128x64 when set and 64x32 otherwise, so set the flag
        // before this call; setExtendedMode alone leaves the size as it was.
        width = extendedMode ? 128 : 64;
        height = extendedMode ? 64 : 32;
        break;
    case Chip8Types::MCHIP8:
        width = 256;
        height = 192;
        break;
    default: // unknown types keep the previous size
        break;
    }
}

// The result is a string literal that lives as long as the program, so callers must not free it.
const char* BaseCHIP8::getTypeStr() const
{
    switch (type) {
    case Chip8Types::CHIP8:
        return "Chip-8";
    case Chip8Types::HIRES_CHIP8:
        return "HiRes Chip-8";
    case Chip8Types::SCHIP8:
        return "SChip-8";
    case Chip8Types::MCHIP8:
        return "MChip-8";
    case Chip8Types::XOCHIP:
        return "XO-Chip";
    default:
        return "Not supported yet";
    }
}

unsigned BaseCHIP8::getFrequencyMultiplicator() const
{
    switch (type) {
    case Chip8Types::SCHIP8:
        return 80;
    // XO-Chip shares MegaChip's unit, sixteen times the 40 of plain CHIP-8.
    case Chip8Types::MCHIP8:
    case Chip8Types::XOCHIP:
        return 640;
    default:
        return 40;
    }
}

} // namespace brixo
