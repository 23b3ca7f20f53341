#pragma once
// The records of a saved machine state (see core/Chip8State.cpp). Numbers are file format:
// a tag keeps its meaning for good; new fields take new tags.
#include <cstdint>

namespace brixo {

enum class StateTag : uint16_t {
    Type = 1,             // u32 Chip8Types
    Extended = 2,         // u8 0/1
    Geometry = 3,         // u16 width, u16 height (checked against the type)
    SpriteSize = 4,       // u16 width, u16 height
    BlendMode = 5,        // u8 Chip8BlendModes
    Collision = 6,        // u8 collision colour index
    MachineFlags = 7,     // u8 bits: loaded, running, waiting for a tick, drawing not presented
    ReleaseKey = 8,       // u8 FX0A's key waiting to be let go, 0xFF none
    Quirks = 9,           // 8 x u8: the first quirks' settings, in the order of quirkDescriptors()
    Opcode = 10,          // u16 the last opcode
    Memory = 11,          // the whole memory
    Registers = 12,       // V0..VF
    RplFlags = 13,        // 8 bytes
    Index = 14,           // u32 I
    PC = 15,              // u32 PC
    Stack = 16,           // u16 each, bottom first
    Timers = 17,          // u8 delay, u8 sound
    Screen = 18,          // MegaChip's presented picture, RGBA, width x height (every type in version 1)
    Drawing = 19,         // MegaChip's picture being drawn, RGBA, width x height (every type in version 1)
    ThemeColors = 20,     // version 1: u32 foreground, u32 background, the colours the pictures were in
    Palette = 21,         // 256 x u32 MegaChip palette
    SoundState = 22,      // u32 Chip8SoundState
    SoundSamples = 23,    // the digitised sound's samples (absent: no sound buffer)
    SoundRate = 24,       // u32 sample rate
    SoundRepeat = 25,     // u8
    Random = 26,          // the random generator's state as its stream text
    LaterQuirks = 27,     // u8 each: the settings of the quirks after the first 8 (absent: Brixo's)
    PixelBits = 28,       // CHIP-8, HiRes, SCHIP: rows of width / 8 bytes, the leftmost pixel in bit 7
    // XO-Chip (present only for that type)
    Planes = 40,          // one byte per pixel, width x height: the pixel's plane bits (0..3)
    PlaneMask = 41,       // u8 the selected planes (0..3)
    XoFlags = 42,         // 16 bytes: what FX75 stored
    AudioPattern = 43,    // 16 bytes: the sound pattern
    Pitch = 44,           // u8
};

} // namespace brixo
