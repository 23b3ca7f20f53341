#pragma once
// The records of a saved machine state (see core/Chip8State.cpp). Numbers are file format:
// a tag keeps its meaning for good; new fields take new tags.
#include <cstdint>

enum StateTag : uint16_t {
    TagType = 1,          // u32 Chip8Types
    TagExtended = 2,      // u8 0/1
    TagGeometry = 3,      // u16 width, u16 height (checked against the type)
    TagSpriteSize = 4,    // u16 width, u16 height
    TagBlendMode = 5,     // u8 Chip8BlendModes
    TagCollision = 6,     // u8 collision colour index
    TagMachineFlags = 7,  // u8 bits: loaded, running, waiting for a tick, drawing not presented
    TagReleaseKey = 8,    // u8 FX0A's key waiting to be let go, 0xFF none
    TagQuirks = 9,        // 8 x u8: the first quirks' settings, in the order of quirkDescriptors()
    TagOpcode = 10,       // u16 the last opcode
    TagMemory = 11,       // the whole memory
    TagRegisters = 12,    // V0..VF
    TagRplFlags = 13,     // 8 bytes
    TagIndex = 14,        // u32 I
    TagPC = 15,           // u32 PC
    TagStack = 16,        // u16 each, bottom first
    TagTimers = 17,       // u8 delay, u8 sound
    TagScreen = 18,       // MegaChip's presented picture, RGBA, width x height (every type in version 1)
    TagDrawing = 19,      // MegaChip's picture being drawn, RGBA, width x height (every type in version 1)
    TagThemeColors = 20,  // version 1: u32 foreground, u32 background, the colours the pictures were in
    TagPalette = 21,      // 256 x u32 MegaChip palette
    TagSoundState = 22,   // u32 Chip8SoundState
    TagSoundSamples = 23, // the digitised sound's samples (absent: no sound buffer)
    TagSoundRate = 24,    // u32 sample rate
    TagSoundRepeat = 25,  // u8
    TagRandom = 26,       // the random generator's state as its stream text
    TagLaterQuirks = 27,  // u8 each: the settings of the quirks after the first 8 (absent: Brixo's)
    TagPixelBits = 28,    // CHIP-8, HiRes, SCHIP: rows of width / 8 bytes, the leftmost pixel in bit 7
    // XO-Chip (present only for that type)
    TagPlanes = 40,       // one byte per pixel, width x height: the pixel's plane bits (0..3)
    TagPlaneMask = 41,    // u8 the selected planes (0..3)
    TagXoFlags = 42,      // 16 bytes: what FX75 stored
    TagAudioPattern = 43, // 16 bytes: the sound pattern
    TagPitch = 44,        // u8
};
