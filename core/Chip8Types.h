#pragma once
// Shared enumerations and small value types of the machine.
#include <cstdint>

// The machine type; stored as a 32-bit value.
enum Chip8Types : int32_t {
    CHIP8 = 0,
    HIRES_CHIP8 = 1,
    CHIP8_64X48 = 2, // selected by no instruction
    SCHIP8 = 3,
    MCHIP8 = 4,
    XOCHIP = 5 // chosen by the compatibility preset, never by an instruction
};

// Colour themes; any other value shows the colours of CT_DEFAULT.
enum Chip8ColorTheme : int32_t {
    CT_DEFAULT = 0,
    CT_INVERSE = 1,
    CT_GAMEBOY = 2,
    CT_C64 = 3,
    CT_RED = 4,
    CT_GREEN = 5,
    CT_BLUE = 6
};

// How a MegaChip sprite colour combines with the pixel under it.
enum Chip8BlendModes : int32_t {
    BLEND_NORMAL = 0,
    BLEND_ALPHA_25 = 1,
    BLEND_ALPHA_50 = 2,
    BLEND_ALPHA_75 = 3,
    BLEND_ADD = 4,
    BLEND_MUL = 5
};

// A theme's pair of colours, each 0xRRGGBBAA.
struct TCOLOR {
    uint32_t foreground; // a lit pixel
    uint32_t background; // an unlit pixel
};

// A theme's colours of the two XO-Chip planes, each 0xRRGGBBAA, indexed by the plane bits of a
// pixel: none (the background), plane 1, plane 2, both (the theme's foreground).
struct PlaneColors {
    uint32_t color[4];
};
