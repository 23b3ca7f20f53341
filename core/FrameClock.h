#pragma once
// Timers counted in instructions: one 60 Hz frame is `instructionsPerFrame` instructions, the
// way the program database's tickrate counts speed. Under the display-wait quirk a sprite ends
// its frame early, so the next instruction starts the next one.
#include <cstdint>

#include "core/Chip8.h"

namespace brixo {

class FrameClock {
public:
    explicit FrameClock(uint32_t instructionsPerFrame) : perFrame(instructionsPerFrame ? instructionsPerFrame : 1) {}

    // One step of the machine (its own timer ticking off) and, at the end of a frame, one tick;
    // true when the step ended a frame.
    bool step(Chip8& machine)
    {
        machine.execute(0.0);
        if (++inFrame >= perFrame || machine.waitingForTick()) {
            machine.tickTimers();
            inFrame = 0;
            return true;
        }
        return false;
    }

    // As many step() calls, up to `limit`, run in batches; returns the steps taken (a step in
    // which the machine waits for its tick counts as one, as in step()).
    uint64_t run(Chip8& machine, uint64_t limit)
    {
        uint64_t done = 0;
        while (done < limit && machine.loaded()) {
            const uint64_t left = limit - done;
            const uint32_t frameLeft = perFrame - inFrame;
            const unsigned batch = static_cast<unsigned>(left < frameLeft ? left : frameLeft);
            const unsigned ran = machine.run(batch).steps;
            const unsigned taken = ran ? ran : 1; // nothing ran: the machine waits for its tick
            done += taken;
            inFrame += taken;
            if (inFrame >= perFrame || machine.waitingForTick()) {
                machine.tickTimers();
                inFrame = 0;
            }
        }
        return done;
    }

private:
    uint32_t perFrame;
    uint32_t inFrame = 0;
};

} // namespace brixo
