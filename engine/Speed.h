#pragma once
// Speed decisions: automatic speed (the machine type's base rate, or the recommended speed of a
// known program), the ten fixed steps remembered per machine type, and what the speed menu and
// the frequency field show of it.
#include "core/Chip8Types.h"
#include "core/Frequency.h"

#include <array>
#include <cstdint>

namespace brixo {

// The step rate of fixed step `index` (0 = 1/40x .. FREQ_MENU_COUNT - 1 = 256x), in Hz.
int rateOfSpeedStep(int index);
// The step that runs at `multiplicator` times the base frequency, or -1.
int speedStepOfMultiplicator(unsigned multiplicator);

// What the user keeps: automatic or not, and the fixed step of each machine type.
struct SpeedSetting {
    static constexpr int TypeCount = static_cast<int>(Chip8Types::XOCHIP) + 1;
    bool automatic = true;
    std::array<int, TypeCount> steps{{3, 3, 3, 3, 3, 3}}; // 1x
    int stepOf(Chip8Types type) const;
    void setStepOf(Chip8Types type, int step);
};

// The speed in force and how it is shown.
struct SpeedReport {
    bool automatic = true;
    bool romSpeed = false; // the program's own speed runs (automatic speed only)
    unsigned tickrate = 0; // the program's own speed, instructions per 60 Hz frame; 0: none
    int step = 3;          // the step marked in the menu (the nearest one for the program's speed)
    int hz = 0;            // the rate shown
    bool operator==(const SpeedReport& o) const
    {
        return automatic == o.automatic && romSpeed == o.romSpeed && tickrate == o.tickrate && step == o.step
            && hz == o.hz;
    }
    bool operator!=(const SpeedReport& o) const { return !(*this == o); }
};

// The session's speed: the user's setting and the program's own speed, exactly that many
// instructions per 60 Hz frame (0: none). The program's speed runs while the speed is automatic
// and comes back when it is switched on again.
struct SpeedState {
    SpeedSetting setting;
    unsigned romTickrate = 0;

    // The rate the worker runs at: -1 follows the machine type's base rate.
    int32_t frequencyFor(Chip8Types type) const;
    bool romSpeedInForce() const { return setting.automatic && romTickrate > 0; }
    // A fixed step chosen for `type` by the user: it replaces the automatic speed.
    void chooseStep(Chip8Types type, int step);
    SpeedReport report(Chip8Types type, unsigned multiplicator) const;
};

} // namespace brixo
