#pragma once
// Shared enumerations and small value types of the machine.
#include <cstdint>

namespace brixo {

// The machine type; stored as a 32-bit value.
enum class Chip8Types : int32_t {
    CHIP8 = 0,
    HIRES_CHIP8 = 1,
    CHIP8_64X48 = 2, // selected by no instruction
    SCHIP8 = 3,
    MCHIP8 = 4,
    XOCHIP = 5 // chosen by the compatibility preset, never by an instruction
};

// How a MegaChip sprite colour combines with the pixel under it.
enum class Chip8BlendModes : int32_t {
    BLEND_NORMAL = 0,
    BLEND_ALPHA_25 = 1,
    BLEND_ALPHA_50 = 2,
    BLEND_ALPHA_75 = 3,
    BLEND_ADD = 4,
    BLEND_MUL = 5
};

} // namespace brixo
