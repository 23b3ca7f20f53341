#pragma once
// What the window and the sound output read from the machine, copied out under the machine
// lock in one go (EmulationSession::snapshot) and used without it.
#include "core/Chip8.h"
#include "engine/Speed.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brixo {

struct SessionSnapshot {
    bool hasMachine = false;
    bool loaded = false;
    bool running = false;
    Chip8Types type = Chip8Types::CHIP8;
    std::string typeText;
    int width = 0;
    int height = 0;
    unsigned multiplicator = 40;

    // The program and what the engine decided for it.
    bool romOpen = false;  // an opened program, not the logo
    std::string title;     // "Title by Authors" of a known program; empty otherwise
    std::string preset;    // the preset in use, empty for Brixo's own one unchanged
    SpeedReport speed;
    uint32_t rewindFrames = 0; // states kept for rewinding

    // The presented picture as the machine holds it (the display gives it its colours);
    // frameSerial changes whenever it does.
    ScreenPicture frame;
    uint64_t frameSerial = 0;

    uint8_t delayTimer = 0;
    uint8_t soundTimer = 0;
    // The beep is wanted: the sound timer of a program that is not MegaChip runs, or ran at
    // some point since the previous snapshot (a timer of a tick or two is not lost).
    bool beep = false;
    // XO-Chip: what the beep plays, the sound pattern at its pitch.
    std::array<uint8_t, Chip8::PATTERN_BYTES> pattern{};
    uint8_t pitch = 64;

    // Digitised sound: the machine's request state, and a play request taken with this
    // snapshot together with a copy of its samples (unsigned 8-bit mono).
    Chip8SoundState soundState = Chip8SoundState::SOUND_NONE;
    bool soundBufferGone = true;
    bool playRequest = false;
    std::vector<unsigned char> samples;
    unsigned sampleRate = 0;
    int repeat = 0;
};

} // namespace brixo
