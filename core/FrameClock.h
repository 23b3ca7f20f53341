#pragma once
// Timers counted in instructions: one 60 Hz frame is `instructionsPerFrame` instructions, the
// way the program database's tickrate counts speed. Under the display-wait quirk a sprite ends
// its frame early, so the next instruction starts the next one.
#include <cstdint>

#include "core/Chip8.h"

class FrameClock {
public:
    explicit FrameClock(uint32_t instructionsPerFrame) : perFrame(instructionsPerFrame ? instructionsPerFrame : 1) {}

    // One step of the machine (its own timer ticking off) and, at the end of a frame, one tick.
    void step(Chip8& machine)
    {
        machine.execute(0.0);
        if (++inFrame >= perFrame || machine.waitingForTick()) {
            machine.tickTimers();
            inFrame = 0;
        }
    }

private:
    uint32_t perFrame;
    uint32_t inFrame = 0;
};
